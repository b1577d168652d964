#pragma once
#include "platform/content/content_system.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/game_object.h"
#include "platform/engine/renderer.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/zq_res_mgr.h"
#include "tools/contentpack/content_packer.h"
#include "ui/widgets/tests/list_fixture.h"

#include <filesystem>
#include <map>
#include <string>

namespace zq::widgettest {

// A packaged content of a few templates (path under the package -> JSON),
// packed by the content tool, with the client's resource manager over it.
// Templates may carry a "Renderer" component (something that draws).
struct ContentWorld : WidgetWorld {
    test_support::TempDir dir{"widgets"};
    std::unique_ptr<content::ContentSystem> cs;

    void SetUp() override { WidgetWorld::SetUp(); }
    void load(const std::map<std::string, std::string>& files) {
        namespace fs = std::filesystem;
        content::TemplateComponentReaders::Instance().add(
            "Renderer", [](GameObject& go, const nlohmann::json&) { go.addComponent<Renderer>(); });
        for (const auto& [path, json] : files) {
            fs::create_directories((dir / "src" / path).parent_path());
            test_support::writeText(dir / "src" / path, json);
        }
        tools::ContentPacker::pack((dir / "src").string(), (dir / "pkg").string());
        engine->application().streamingAssetsPath = (dir / "pkg").string();
        engine->application().persistentDataPath = (dir / "persistent").string();
        cs = std::make_unique<content::ContentSystem>(
            content::ContentSettings{(dir / "pkg").string(), (dir / "persistent").string(), {}});
        AddressableAssetManager::Reset();
        auto init = cs->initialize();
        step();
        ASSERT_TRUE(init->isDone());
        GameObject::create("res").addComponent<ZqResMgr>();
    }
    void TearDown() override {
        // The objects go first: disabled cells give their effects back.
        WidgetWorld::TearDown();
        AddressableAssetManager::Reset();
        cs.reset();
    }
};

} // namespace zq::widgettest
