// The window-flow scene's readers: the tools' button lists and start window,
// the window manager's template folder and the window configuration asset.
#include "devtools/tools/dev_event_bus_ticker.h"
#include "devtools/tools/dev_scene_ui_config.h"
#include "devtools/tools/dev_tools_component_readers.h"
#include "devtools/tools/ui_flow_start_tool.h"
#include "devtools/tools/ui_flow_tool.h"
#include "platform/content/asset_decoder.h"
#include "platform/content/data_asset.h"
#include "platform/content/template_component_readers.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "ui/ui_content_template_source.h"
#include "ui/zq_ui_mgr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zq {
namespace {

// Data assets by address; nothing else exists.
const std::map<std::string, std::string>& dataAssets() {
    // Built on the first call and kept for the whole run. Only Data/windows is a usable window
    // configuration. The others each fail for one reason: another asset type, an entry without a
    // name, a misspelt key, a number where a flag belongs, and an object in place of the list.
    static const std::map<std::string, std::string> files = {
        {"Data/windows", R"({"type": "ZqUIConfig", "fields": {"windows": [
            {"name": "Bag", "layer": 2, "forbidOtherUITouch": false, "uiSize": 1.5},
            {"name": "Home"}]}})"},
        {"Data/other", R"({"type": "TextureLibrary", "fields": {}})"},
        {"Data/nameless", R"({"type": "ZqUIConfig", "fields": {"windows": [{"layer": 2}]}})"},
        {"Data/unknown", R"({"type": "ZqUIConfig", "fields": {"windows": [{"name": "A", "lyer": 2}]}})"},
        {"Data/badflag", R"({"type": "ZqUIConfig", "fields": {"windows": [{"name": "A", "needBlurBg": 1}]}})"},
        {"Data/badlist", R"({"type": "ZqUIConfig", "fields": {"windows": {"name": "A"}}})"},
    };
    return files;
}

// Decodes a template from JSON text with the developer tools' readers registered. Addresses inside
// the text are looked up in dataAssets() by the resolver, so no file is touched. On failure the
// result is null and error holds the reason; the tests check both.
std::shared_ptr<ObjectTemplate> load(const std::string& text, std::string& error) {
    // Registered on every call, so repeated registration has to work: the last test alone loads 18
    // templates.
    registerDevToolsContent(content::TemplateComponentReaders::Instance());
    // The requested kind is ignored and whatever the address names is handed back. Rejecting an
    // asset of the wrong type is thus left to the component's reader, which the Data/other case
    // depends on.
    auto resolve = [](const std::string& address, AssetKind, std::string& err) -> std::shared_ptr<Asset> {
        auto it = dataAssets().find(address);
        if (it == dataAssets().end()) {
            err = "no asset " + address;
            return nullptr;
        }
        return content::DataAsset::parse(it->second);
    };
    return exactAs<ObjectTemplate>(content::AssetDecoder::decode(AssetKind::ObjectTemplate, text, nullptr,
                                                                 ImageCaps{}, error, resolve));
}

TEST(UIFlowReaders, AWindowTemplateWiresItsButtonList) {
    // Declared before the template so that it is destroyed after it.
    Engine engine;
    std::string error;
    // Button and object paths start below the template's root, and may name children that come
    // later in the text than the component using them. The five entries cover a type given by name
    // and by number, lists that are filled, null or left out, and parameters of different types.
    auto t = load(R"({"name": "Home", "components": [{"type": "UIFlowTool", "ButtonClickList": [
        {"button": "Main/Open", "clickType": "SwitchUI", "uiName": "Bag", "removeSelfUI": true, "uiParam": 7},
        {"button": "Main/Toggle", "clickType": 3, "showObjList": ["Main/Hint", "Main/Open"],
         "hideObjList": ["Main/Hint"]},
        {"clickType": "RemoveUI", "uiName": "Bag", "uiParam": "x", "showObjList": null},
        {"button": null, "uiParam": 0.5}, {"clickType": 9}]}],
        "children": [{"name": "Main", "children": [{"name": "Open"}, {"name": "Toggle"}, {"name": "Hint"}]}]})",
                  error);
    ASSERT_TRUE(t) << error;
    const auto* tool = t->root->getComponent<UIFlowTool>();
    ASSERT_NE(tool, nullptr);
    // Stops the test here if entries are missing, since the code below indexes up to 4.
    ASSERT_EQ(tool->ButtonClickList.size(), 5u);
    Transform* main = t->root->transform().find("Main");
    GameObject& open = main->find("Open")->gameObject();
    GameObject& hint = main->find("Hint")->gameObject();
    const auto& e0 = tool->ButtonClickList[0];
    EXPECT_EQ(e0.button.get(), &open);
    EXPECT_EQ(e0.clickType, UIFlowTool::ClickType::SwitchUI);
    EXPECT_EQ(e0.uiName, "Bag");
    EXPECT_TRUE(e0.removeSelfUI);
    // The parameter keeps its JSON type: 7 becomes a 64-bit integer, while entry 2 holds a string
    // and entry 3 the fraction 0.5.
    EXPECT_EQ(e0.uiParam, Value(std::int64_t{7}));
    EXPECT_FALSE(e0.showObjList || e0.hideObjList) << "lists left out are absent";
    const auto& e1 = tool->ButtonClickList[1];
    EXPECT_EQ(e1.button.get(), &main->find("Toggle")->gameObject());
    EXPECT_EQ(e1.clickType, UIFlowTool::ClickType::HideOrShowUINode);
    // Both lists must be present before they are dereferenced. Hint is named in both, and the
    // reader keeps it in each without treating that as a conflict.
    ASSERT_TRUE(e1.showObjList && e1.hideObjList);
    ASSERT_EQ(e1.showObjList->size(), 2u);
    EXPECT_EQ((*e1.showObjList)[0].get(), &hint);
    EXPECT_EQ((*e1.showObjList)[1].get(), &open);
    ASSERT_EQ(e1.hideObjList->size(), 1u);
    EXPECT_EQ((*e1.hideObjList)[0].get(), &hint);
    const auto& e2 = tool->ButtonClickList[2];
    EXPECT_FALSE(e2.button);
    EXPECT_EQ(e2.clickType, UIFlowTool::ClickType::RemoveUI);
    EXPECT_EQ(e2.uiParam, Value(std::string("x")));
    EXPECT_FALSE(e2.showObjList) << "a null list is absent";
    const auto& e3 = tool->ButtonClickList[3];
    EXPECT_EQ(e3.clickType, UIFlowTool::ClickType::SwitchUI) << "the default type";
    EXPECT_FALSE(e3.removeSelfUI);
    EXPECT_EQ(e3.uiParam, Value(0.5));
    // Any whole number that fits is stored as it is, so code that switches on clickType has to
    // expect values outside the enum. Fractions and numbers that are too large are refused, as the
    // last test shows.
    EXPECT_EQ(static_cast<int>(tool->ButtonClickList[4].clickType), 9) << "a number without a member is kept";
}

TEST(UIFlowReaders, TheScenePartsTakeTheirFields) {
    Engine engine;
    std::string error;
    auto t = load(R"({"name": "main", "components": [{"type": "DevEventBusTicker"},
        {"type": "UIFlowStartTool", "startUIName": "Home"},
        {"type": "ZqUIMgr", "templateFolder": "DevScenes/flow"},
        {"type": "DevSceneUIConfig", "config": "Data/windows"}]})",
                  error);
    ASSERT_TRUE(t) << error;
    const GameObject& root = *t->root;
    EXPECT_NE(root.getComponent<DevEventBusTicker>(), nullptr);
    ASSERT_NE(root.getComponent<UIFlowStartTool>(), nullptr);
    EXPECT_EQ(root.getComponent<UIFlowStartTool>()->startUIName, "Home");
    ASSERT_NE(root.getComponent<ZqUIMgr>(), nullptr);
    const auto* config = root.getComponent<DevSceneUIConfig>();
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->entries.size(), 2u);
    const ZqUIConfigEntry& bag = config->entries[0];
    EXPECT_EQ(bag.name, "Bag");
    EXPECT_TRUE(bag.layer.present);
    EXPECT_EQ(bag.layer.value, 2);
    EXPECT_TRUE(bag.uiSize.present);
    EXPECT_EQ(bag.uiSize.value, 1.5);
    // Presence is stored apart from the value, so a flag written as false differs from one left
    // out. That matters here because the default is true: Bag ends with false and Home, which says
    // nothing, with true.
    EXPECT_TRUE(bag.forbidOtherUITouch.present);
    EXPECT_FALSE(bag.forbidOtherUITouch.value);
    EXPECT_FALSE(bag.needBlurBg.present);
    EXPECT_EQ(config->entries[1].name, "Home");
    EXPECT_FALSE(config->entries[1].layer.present) << "a key left out is absent";

    // The entries reach the window configuration when the object wakes,
    // with the window list's defaults for the keys left out.
    ZqUIConfig::Instance().dicUIProperty.clear();
    // Capturing starts before the copy is made and lasts through the CreateUI call, whose error is
    // the one looked for.
    LogCapture log;
    GameObject& copy = instantiate(root);
    auto p = ZqUIConfig::Instance().Find("Bag");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->layer, 2);
    // The entry's 1.5 arrives as 1: the fraction is dropped, not rounded up to 2.
    EXPECT_EQ(p->uiSize, 1);
    EXPECT_FALSE(p->forbidOtherUITouch);
    ASSERT_TRUE(ZqUIConfig::Instance().Find("Home"));
    EXPECT_TRUE(ZqUIConfig::Instance().Find("Home")->forbidOtherUITouch);
    // The copied manager loads its windows from the folder: here there is
    // no content system, so the load fails with the window's address.
    copy.getComponent<ZqUIMgr>()->CreateUI("Bag", Value());
    // The address is the folder, a slash and the window's name, so finding it in the log proves
    // that templateFolder reached the copied manager. The function after the stream operator is
    // called on the spot, and only if the check fails, to list the captured errors.
    EXPECT_TRUE(log.contains("UIContentTemplateSource: no content system to load DevScenes/flow/Bag")) << [&] {
        std::string all;
        for (const auto& l : log.texts(LogLevel::Error)) all += l + "\n";
        return all;
    }();
    ZqUIConfig::Instance().dicUIProperty.clear();
}

// Each row pairs one faulty component with a piece of text its error must contain, usually the
// field, path or address at fault. The value 4294967296 is 2^32, which would turn into 0 if it
// were cut to 32 bits, so it has to be refused before any conversion. A templateFolder ending in a
// slash is refused as well; joined with a window name it would give two slashes in a row.
TEST(UIFlowReaders, AFieldOfTheWrongShapeFailsTheTemplate) {
    Engine engine;
    // component entry | a fragment the reason holds
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "UIFlowTool", "ButtonClickList": {"button": "a"}})", "ButtonClickList"},
        {R"({"type": "UIFlowTool", "ButtonClickList": [3]})", "ButtonClickList"},
        {R"({"type": "UIFlowTool", "ButtonClickList": [{"clickType": "Open"}]})", "clickType"},
        {R"({"type": "UIFlowTool", "ButtonClickList": [{"clickType": 1.5}]})", "clickType"},
        {R"({"type": "UIFlowTool", "ButtonClickList": [{"clickType": 4294967296}]})", "clickType"},
        {R"({"type": "UIFlowTool", "ButtonClickList": [{"button": "Nowhere"}]})", "Nowhere"},
        {R"({"type": "UIFlowTool", "ButtonClickList": [{"uiParam": [1]}]})", "uiParam"},
        {R"({"type": "UIFlowTool", "ButtonClickList": [{"showObjList": "a"}]})", "showObjList"},
        {R"({"type": "UIFlowTool", "ButtonClickList": [{"hideObjList": ["Nowhere"]}]})", "Nowhere"},
        {R"({"type": "UIFlowStartTool", "startUIName": 1})", "startUIName"},
        {R"({"type": "ZqUIMgr", "templateFolder": ""})", "templateFolder"},
        {R"({"type": "ZqUIMgr", "templateFolder": "DevScenes/"})", "templateFolder"},
        {R"({"type": "DevSceneUIConfig", "config": "Data/none"})", "Data/none"},
        {R"({"type": "DevSceneUIConfig", "config": "Data/other"})", "TextureLibrary"},
        {R"({"type": "DevSceneUIConfig", "config": "Data/nameless"})", "windows[0] has no name"},
        {R"({"type": "DevSceneUIConfig", "config": "Data/unknown"})", "lyer"},
        {R"({"type": "DevSceneUIConfig", "config": "Data/badflag"})", "needBlurBg"},
        {R"({"type": "DevSceneUIConfig", "config": "Data/badlist"})", "windows is not a list"},
    };
    for (const auto& [entry, reason] : cases) {
        // A fresh string for each row, so a reason left by an earlier row cannot satisfy the
        // search.
        std::string error;
        // The wrapping template has no children, which is why the path Nowhere cannot be resolved
        // in any row.
        const std::string text = std::string(R"({"name": "t", "components": [)") + entry + "]}";
        EXPECT_FALSE(load(text, error)) << entry;
        // Only a fragment is searched for, so the rest of the message can be reworded without
        // breaking the test.
        EXPECT_NE(error.find(reason), std::string::npos) << entry << ": " << error;
    }
}

} // namespace
} // namespace zq
