/*
 * Turns a payload into an asset by looking up the decoder stored for its kind in a map and running
 * it. A missing decoder, a null result and a std::exception thrown by the decoder each come back
 * as null with a reason in error.
 */
#include "platform/content/asset_decoders.h"

#include "platform/content/asset_decoder.h"

namespace zq::content {

AssetDecoders::AssetDecoders() { AssetDecoder::addBuiltInForms(*this); }

AssetKind AssetDecoders::add(const std::string& kindName, Decoder decoder) {
    const AssetKind kind = registerAssetKind(kindName);
    // Assigning through operator[] inserts or overwrites, so the last form added for a kind wins.
    decoders_[kind] = std::move(decoder);
    return kind;
}

std::shared_ptr<Asset> AssetDecoders::decode(AssetKind kind, const Input& in, std::string& error) const {
    auto it = decoders_.find(kind);
    if (it == decoders_.end()) {
        error = kind == AssetKind::Any ? std::string("no payload form for this kind")
                                       : std::string("no payload form for the kind ") + assetKindName(kind);
        return nullptr;
    }
    try {
        std::shared_ptr<Asset> a = it->second(in);
        if (!a) error = std::string("the form of ") + assetKindName(kind) + " made nothing";
        return a;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

} // namespace zq::content
