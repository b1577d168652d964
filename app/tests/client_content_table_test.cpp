#include "app/lua_modules.h"
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/content/asset_decoder.h"
#include "platform/content/asset_load_operation.h"
#include "platform/content/content_module.h"
#include "platform/content/content_system.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "tools/contentpack/content_packer.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace zq {
namespace {

namespace fs = std::filesystem;

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The kind a content source file is packed as; Any for none.
AssetKind kindOf(const std::string& name, std::string& stem) {
    AssetKind kind = AssetKind::Any;
    return tools::ContentPacker::kindOf(name, kind, stem) ? kind : AssetKind::Any;
}

struct ClientContentTable : ::testing::Test {
    void SetUp() override {
        resetSingletons();
        content::applyContentModules(app::clientContentModules());
        engine.application().streamingAssetsPath = ZQ_PACKAGE_DIR;
        engine.application().persistentDataPath = persistent.path().string();
    }
    void TearDown() override { resetSingletons(); }
    test_support::TempDir persistent{"zq_client_content"};
    Engine engine;
};

// Every template and asset of the packaged content loads through the
// content table the client applies: no component type without a reader, no
// kind without a form.
TEST_F(ClientContentTable, EveryPackagedAssetLoads) {
    LogCapture log;
    content::ContentSystem cs({std::string(ZQ_PACKAGE_DIR) + "/Content", persistent.path().string(), {}});
    auto init = cs.initialize();
    init->driveToEnd();
    ASSERT_EQ(init->status(), content::OperationStatus::Succeeded) << init->error();
    const content::Catalog* catalog = cs.catalog("main");
    ASSERT_TRUE(catalog);

    // Every source file under content/Assets is an entry (or the picture an
    // atlas names), so that nothing of no known kind is left out unseen.
    std::set<std::string> addresses, atlasPictures;
    for (const auto& e : catalog->entries) addresses.insert(e.address);
    const fs::path assets = fs::path(ZQ_SOURCE_CONTENT) / "Assets";
    for (const auto& f : fs::recursive_directory_iterator(assets))
        if (f.is_regular_file() && endsWith(f.path().string(), ".atlas.json"))
            atlasPictures.insert(
                (f.path().parent_path() /
                 nlohmann::json::parse(test_support::readText(f.path()))["texture"].get<std::string>())
                    .string());
    std::size_t sources = 0;
    for (const auto& f : fs::recursive_directory_iterator(assets)) {
        if (!f.is_regular_file() || f.path().filename() == "pack.json") continue;
        if (atlasPictures.count(f.path().string())) continue;
        const std::string rel = fs::relative(f.path(), assets).generic_string();
        std::string stem;
        ASSERT_NE(kindOf(rel, stem), AssetKind::Any) << rel << " is of no known kind";
        EXPECT_TRUE(addresses.count(stem)) << rel << " has no catalog entry " << stem;
        ++sources;
    }
    EXPECT_GT(sources, 0u);

    for (const auto& e : catalog->entries) {
        auto op = cs.loadAsset(e.address, e.kind);
        auto asset = op->waitForCompletion();
        EXPECT_TRUE(asset) << e.address << " (" << assetKindName(e.kind) << "): " << op->error();
        cs.release(op);
    }
    EXPECT_FALSE(log.contains("unknown type"));
    EXPECT_FALSE(log.contains("unknown kind"));
    EXPECT_FALSE(log.contains("no payload form"));
}

// The built-in resources (read before the content system starts) through
// the same table.
TEST_F(ClientContentTable, EveryBuiltInResourceLoads) {
    const fs::path resources = fs::path(ZQ_SOURCE_CONTENT) / "Resources";
    std::size_t loaded = 0;
    for (const auto& f : fs::recursive_directory_iterator(resources)) {
        if (!f.is_regular_file()) continue;
        const std::string rel = fs::relative(f.path(), resources).generic_string();
        std::string stem;
        const AssetKind kind = kindOf(rel, stem);
        ASSERT_NE(kind, AssetKind::Any) << rel << " is of no known kind";
        std::string error;
        auto decoded = content::AssetDecoder::decode(kind, test_support::readText(f.path()), nullptr,
                                                     content::Resources::imageCaps(), error);
        EXPECT_TRUE(decoded) << rel << ": " << error;
        EXPECT_TRUE(content::Resources::Load(stem, kind)) << rel << " through Resources::Load";
        ++loaded;
    }
    EXPECT_GT(loaded, 0u);
}

// Without the table the packaged window templates are refused for the
// component types nobody reads: what the test above guards against.
TEST_F(ClientContentTable, WithoutTheTableTheTemplatesAreRefused) {
    resetSingletons();
    const fs::path panel = fs::path(ZQ_SOURCE_CONTENT) / "Assets/UI/demo_window.prefab.json";
    std::string error;
    auto decoded = content::AssetDecoder::decode(AssetKind::ObjectTemplate, test_support::readText(panel),
                                                 nullptr, content::Resources::imageCaps(), error);
    EXPECT_FALSE(decoded);
    EXPECT_NE(error.find("template component of unknown type"), std::string::npos) << error;
}

} // namespace
} // namespace zq
