#pragma once
// What the window manager's tests share: the window manager on its root,
// a template source under the test's control, window templates that note what the stack does to them,
// and configuration entries.
#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_template_source.h"
#include "ui/zq_ui_base.h"
#include "ui/zq_ui_config.h"
#include "ui/zq_ui_mgr.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq::test {

// Window templates by name; each load either delivers at once, waits until
// Deliver(), or fails. Counts releases per name.
class FakeSource : public UITemplateSource {
public:
    enum class Mode { Immediate, Deferred, Fail };
    std::map<std::string, std::shared_ptr<GameObject>> templates;
    std::map<std::string, Mode> modes;
    std::map<std::string, int> unloads, atlasUnloads, loads;
    std::vector<std::pair<std::string, Done>> waiting;

    void LoadPrefabAsync(int, const std::string& name, PathCallback notReady, Done done, PathCallback fail,
                         bool) override {
        ++loads[name];
        Mode m = modes.count(name) ? modes[name] : Mode::Immediate;
        if (m == Mode::Fail || !templates.count(name)) {
            if (fail) fail(name);
            done(nullptr);
        } else if (m == Mode::Deferred) {
            if (notReady) notReady(name);
            waiting.push_back({name, std::move(done)});
        } else {
            done(templates[name].get());
        }
    }
    void Unload(int, const std::string& name) override { ++unloads[name]; }
    void UnloadAtlasByUI(const std::string& name) override { ++atlasUnloads[name]; }
    void Deliver(const std::string& name) {
        for (std::size_t i = 0; i < waiting.size(); ++i)
            if (waiting[i].first == name) {
                auto d = std::move(waiting[i].second);
                waiting.erase(waiting.begin() + static_cast<long>(i));
                d(templates[name].get());
                return;
            }
    }
};

// Records what the stack does to a window.
class RecordingBase : public ZqUIBase {
public:
    std::vector<std::string>* log = nullptr;
    // Stands for scripts whose Lua state was closed.
    bool scriptsClosed = false;
    RecordingBase() = default;
    RecordingBase(const RecordingBase&) = default;
    void DoSleepUI() override { say("sleep"); }
    void DoAwakeUI() override { say("awake"); }
    void ReceiveParam(const Value& v) override { say("param " + v.toString()); }
    bool ScriptsClosed() const override { return scriptsClosed; }

private:
    void say(const std::string& what) {
        if (log) log->push_back(gameObject().name() + " " + what);
    }
};

inline std::shared_ptr<GameObject> makeTemplate(const std::string& name, std::vector<std::string>* log) {
    auto t = GameObject::createTemplate(name);
    t->addComponent<RectTransform>();
    t->addComponent<Canvas>();
    auto& main = GameObject::create("Main", &t->transform());
    main.addComponent<RectTransform>().stretchToParent();
    main.addComponent<CanvasGroup>().blocksRaycasts = false;
    t->addComponent<RecordingBase>().log = log;
    return t;
}

// "main/ui_root" with the window manager on it over the source, and
// "ui_root/ui_camera"; main is returned for what else a test puts there.
inline GameObject& makeWindowManager(std::shared_ptr<UITemplateSource> source, ZqUIMgr*& mgr) {
    auto& main = GameObject::create("main");
    auto& uiRoot = GameObject::create("ui_root", &main.transform());
    GameObject::create("ui_camera", &uiRoot.transform());
    mgr = &uiRoot.addComponent<ZqUIMgr>();
    mgr->SetTemplateSource(std::move(source));
    return main;
}

inline ZqUIConfigEntry entry(const std::string& name, int layer, bool hideOther = false) {
    ZqUIConfigEntry e;
    e.name = name;
    e.layer = {true, static_cast<double>(layer)};
    e.hideOtherWhenOpen = {true, hideOther};
    return e;
}

} // namespace zq::test
