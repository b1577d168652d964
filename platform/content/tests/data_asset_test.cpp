/*
 * Turns small JSON payloads into a DataAsset and checks both outcomes: a good payload gives the
 * type name, the fields and a kind that can be found by name, a bad one gives no asset and a
 * reason in the error string. The payloads go through AssetDecoder::decode, except one handed
 * straight to DataAsset::parse.
 */
#include "platform/content/data_asset.h"

#include "platform/content/asset_decoder.h"

#include <gtest/gtest.h>

namespace zq::content {
namespace {

TEST(DataAssetTest, ATypeNameAndItsFields) {
    std::string error;
    auto a = AssetDecoder::decode(DataAsset::Kind(),
                                  R"({"type": "HeroData", "fields": {"infos": [{"itemName": "Knight", "price": 0}]}})",
                                  nullptr, ImageCaps{}, error);
    // A null result stays null through the cast, so a failed decode stops at the assertion and
    // prints its error.
    auto data = std::dynamic_pointer_cast<DataAsset>(a);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->type, "HeroData");
    EXPECT_EQ(data->fieldsText(), R"({"infos":[{"itemName":"Knight","price":0}]})");
    EXPECT_EQ(std::string(assetKindName(data->kind())), "DataAsset");
    EXPECT_EQ(assetKindFromName("DataAsset"), DataAsset::Kind());
    EXPECT_TRUE(data->isKindOf(AssetKind::Any));

    // Without a "fields" key the asset still holds an empty object, not a JSON null.
    auto bare = DataAsset::parse(R"({"type": "ZqTODData"})");
    EXPECT_TRUE(bare->fields.is_object());
    EXPECT_TRUE(bare->fields.empty());
}

TEST(DataAssetTest, BadPayloadsAreRefusedWithTheReason) {
    for (auto [text, reason] : std::initializer_list<std::pair<const char*, const char*>>{
             {"[1]", "data asset is not a JSON object"},
             {"{", "data asset is not a JSON object"},
             {R"({"fields": {}})", "data asset has no type name"},
             {R"({"type": "", "fields": {}})", "data asset has no type name"},
             {R"({"type": "X", "fields": [1]})", "data asset fields are not an object"},
         }) {
        // Fresh for each row, so a reason left by the previous payload cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(AssetDecoder::decode(DataAsset::Kind(), text, nullptr, ImageCaps{}, error)) << text;
        EXPECT_EQ(error, reason) << text;
    }
}

} // namespace
} // namespace zq::content
