/*
 * Turns the JSON bytes of an authored data asset into an object holding its type name and field
 * tree, rejecting malformed input with one exception type.
 */
#include "platform/content/data_asset.h"

#include <stdexcept>

namespace zq::content {

AssetKind DataAsset::Kind() {
    static const AssetKind kind = registerAssetKind(kKindName);
    return kind;
}

std::shared_ptr<DataAsset> DataAsset::parse(std::string_view bytes) {
    // With exceptions turned off, bad JSON yields a discarded value, which the next check turns
    // into std::invalid_argument.
    auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::invalid_argument("data asset is not a JSON object");
    auto type = j.find("type");
    if (type == j.end() || !type->is_string() || type->get<std::string>().empty())
        throw std::invalid_argument("data asset has no type name");
    auto a = std::make_shared<DataAsset>();
    a->type = type->get<std::string>();
    // A missing "fields" keeps the default empty object.
    if (auto f = j.find("fields"); f != j.end()) {
        if (!f->is_object()) throw std::invalid_argument("data asset fields are not an object");
        a->fields = std::move(*f);
    }
    return a;
}

} // namespace zq::content
