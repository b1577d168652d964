/*
 * Turns the JSON of scene components into live components. registerUIFlowContent files one reader
 * per component name, and each reader ensures its component on the object before filling in the
 * fields that the data gives. References to nodes go through the shared TemplateLinks and are
 * resolved once the whole tree exists, so the lists holding them get their final size before any
 * reference is handed over. Data of the wrong shape is refused by throwing Bad.
 */
#include "devtools/tools/ui_flow_readers.h"

#include "devtools/tools/dev_event_bus_ticker.h"
#include "devtools/tools/dev_scene_ui_config.h"
#include "devtools/tools/ui_flow_start_tool.h"
#include "devtools/tools/ui_flow_tool.h"
#include "platform/content/data_asset.h"
#include "platform/content/template_fields.h"
#include "ui/ui_content_template_source.h"
#include "ui/zq_ui_mgr.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace zq {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

// A list of node paths, each filled in place once the tree is whole; null
// or left out leaves the list absent (skipped at the click).
void readObjectList(const json& e, const char* key, std::optional<std::vector<Ref<GameObject>>>& out,
                    TemplateLinks& links) {
    auto* v = field(e, key);
    if (!v) return;
    // An explicit null clears a list that was set before, while a missing key, handled above,
    // leaves it as it was.
    if (v->is_null()) {
        out.reset();
        return;
    }
    if (!v->is_array()) throw Bad(std::string(key) + " is not a list of node paths");
    // Three paths make three empty references at once; growing the list one by one could move
    // elements that the links are still to fill.
    out.emplace(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        // readRef looks its path up by key in an object, so each bare path is wrapped: "Main/Hint"
        // becomes {"showObjList": "Main/Hint"}.
        const json one = {{key, (*v)[i]}};
        readRef(one, key, (*out)[i], links, "object");
    }
}

Value readParam(const json& v) {
    if (v.is_null()) return Value();
    if (v.is_boolean()) return Value(v.get<bool>());
    // Integers are tested before numbers in general, because is_number() is true for them too. So
    // 3 stays a 64-bit integer and 3.0 becomes a double.
    if (v.is_number_integer()) return Value(v.get<std::int64_t>());
    if (v.is_number()) {
        const double d = v.get<double>();
        if (!std::isfinite(d)) throw Bad("uiParam is not finite");
        return Value(d);
    }
    if (v.is_string()) return Value(v.get<std::string>());
    throw Bad("uiParam is not a number, a text, true, false or null");
}

// A member's name, or any whole number: a number without a member is kept
// and does nothing at the click, as the tool has it.
void readClickType(const json& item, UIFlowTool::ClickType& out) {
    auto* v = field(item, "clickType");
    // A missing key goes to readEnum as well as a text; only whole numbers take the path below.
    if (!v || !v->is_number_integer()) {
        readEnum(item, "clickType", out,
                 {{"SwitchUI", UIFlowTool::ClickType::SwitchUI},
                  {"RemoveUI", UIFlowTool::ClickType::RemoveUI},
                  {"HideOrShowUINode", UIFlowTool::ClickType::HideOrShowUINode}});
        return;
    }
    // 2 becomes RemoveUI, while 7 is stored as it is and matches no case in the tool's OnClick.
    int n = 0;
    readInt(item, "clickType", n);
    out = static_cast<UIFlowTool::ClickType>(n);
}

void flowTool(GameObject& go, const json& e, TemplateLinks& links) {
    auto& tool = ensure<UIFlowTool>(go);
    auto* v = field(e, "ButtonClickList");
    // The tool is on the object by now, so data without a list still yields a tool, with its
    // entries untouched.
    if (!v) return;
    if (!v->is_array()) throw Bad("ButtonClickList is not a list of entries");
    // Sized first: the references are filled in place once the tree is whole.
    tool.ButtonClickList.assign(v->size(), {});
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json& item = (*v)[i];
        if (!item.is_object()) throw Bad("ButtonClickList holds an entry that is no object");
        auto& p = tool.ButtonClickList[i];
        readRef(item, "button", p.button, links, "object");
        readClickType(item, p.clickType);
        readString(item, "uiName", p.uiName);
        readBool(item, "removeSelfUI", p.removeSelfUI);
        // A missing key keeps the parameter's present value.
        if (auto* param = field(item, "uiParam")) p.uiParam = readParam(*param);
        readObjectList(item, "showObjList", p.showObjList, links);
        readObjectList(item, "hideObjList", p.hideObjList, links);
    }
}

void windowManager(GameObject& go, const json& e) {
    auto& mgr = ensure<ZqUIMgr>(go);
    if (!field(e, "templateFolder")) return;
    std::string folder;
    readString(e, "templateFolder", folder);
    // The empty test must come first, since back() needs at least one character. "ui/windows"
    // passes; "ui/windows/" throws.
    if (folder.empty() || folder.back() == '/') throw Bad("templateFolder is not a folder's address");
    mgr.SetTemplateSource(std::make_shared<UIContentTemplateSource>(std::move(folder)));
}

void uiConfig(GameObject& go, const json& e, TemplateLinks& links) {
    auto& c = ensure<DevSceneUIConfig>(go);
    readDataAsset<DevSceneUIConfig>(e, "config", links, [&c](auto entries) {
        // The same generic callback takes either a null or the entries, so the choice is made at
        // compile time: a null could not be moved into the list.
        if constexpr (std::is_same_v<decltype(entries), std::nullptr_t>) c.entries.clear();
        else c.entries = std::move(entries);
    });
}

} // namespace

void registerUIFlowContent(content::TemplateComponentReaders& readers) {
    readers.add("UIFlowTool", flowTool);
    readers.add("UIFlowStartTool", [](GameObject& go, const json& e) {
        readString(e, "startUIName", ensure<UIFlowStartTool>(go).startUIName);
    });
    readers.add("ZqUIMgr", windowManager);
    readers.add("DevSceneUIConfig", uiConfig);
    readers.add("DevEventBusTicker", [](GameObject& go, const json&) { ensure<DevEventBusTicker>(go); });
}

} // namespace zq
