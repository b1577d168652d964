#pragma once
#include "platform/content/template_component_readers.h"
#include "platform/engine/game_object.h"
#include "platform/render/renderer.h"
#include "resources/assets/zq_res_mgr.h"
#include "tools/contentpack/testing/packed_content.h"
#include "ui/widgets/tests/list_fixture.h"

#include <map>
#include <memory>
#include <string>

namespace zq::widgettest {

// The widget world with a packaged content of a few templates over the
// client's resource manager. Templates may carry a "Renderer" component
// (something that draws).
struct ContentWorld : WidgetWorld {
    std::unique_ptr<test_support::PackedContent> packed;

    void load(const std::map<std::string, std::string>& files) {
        content::TemplateComponentReaders::Instance().add(
            "Renderer", [](GameObject& go, const nlohmann::json&) { go.addComponent<Renderer>(); });
        packed = std::make_unique<test_support::PackedContent>("widgets");
        for (const auto& [path, text] : files) packed->add(path, text);
        packed->startOn(*engine);
        GameObject::create("res").addComponent<ZqResMgr>();
    }
    void TearDown() override {
        // The objects go first: disabled cells give their effects back.
        WidgetWorld::TearDown();
        packed.reset();
    }
};

} // namespace zq::widgettest
