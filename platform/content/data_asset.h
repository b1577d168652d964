#pragma once
#include "platform/engine/asset.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace zq::content {

// Authored data of a named type (the ".data.json" payload, docs/CONTENT.md):
// {"type": "<type name>", "fields": {...}}. The content system knows no such
// type: the code that does reads the fields (a ZQ_JSON_RECORD type through
// FastJson, or the tree), after checking the type name.
class DataAsset final : public Asset {
public:
    // The kind's registered name.
    static constexpr const char* kKindName = "DataAsset";
    static AssetKind Kind();
    AssetKind kind() const override { return Kind(); }

    std::string type;
    // A JSON object.
    nlohmann::json fields = nlohmann::json::object();

    // The fields as compact JSON text.
    std::string fieldsText() const { return fields.dump(); }

    // Throws std::invalid_argument for bytes that are not such an object, a
    // missing or empty type name, or fields that are not an object.
    static std::shared_ptr<DataAsset> parse(std::string_view bytes);
};

} // namespace zq::content
