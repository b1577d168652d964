#pragma once
#include "core/events/zq_event_mgr.h"
#include "platform/base/random.h"
#include "platform/engine/player_loop.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/render/camera.h"
#include "ui/widgets/tests/list_fixture.h"
#include "ui/widgets/zq_coin_fly_util.h"
#include "ui/zq_ui_mgr.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq::widgettest {

// The flying coins' world: a 3D camera at z -10 looking along +z, a box
// object 10 in front of it, the window manager's UI camera, the util with its
// "Template" coin, and the reward box: the media stand-in's skeleton graphic
// with an idle and an opening animation, whose plays are read off its
// animation state after each frame.
struct CoinWorld : WidgetWorld {
    // What the box started, read off its animation state after each frame.
    struct Play {
        std::string name;
        bool loop;
        double at;
    };
    ZqCoinFlyUtil* util = nullptr;
    SkeletonGraphic* box = nullptr;
    std::vector<Play> plays;
    Transform* start = nullptr;
    Transform* tpl = nullptr;

    void build(bool withTemplate = true, bool withUiCamera = true) {
        auto& cam = GameObject::create("cam3d");
        cam.transform().setPosition({0, 0, -10});
        auto& c = cam.addComponent<Camera>();
        c.orthographic = false;
        auto& boxObj = GameObject::create("boxDepth");
        boxObj.transform().setPosition({0, 3, 0});
        auto& uiRoot = GameObject::create("ui_root");
        if (withUiCamera) GameObject::create("ui_camera", &uiRoot.transform()).addComponent<Camera>();
        uiRoot.addComponent<ZqUIMgr>();
        engine->playerLoop().addSystem(Phase::Update, "bus", [] { ZqEventMgr::Instance().Update(); });
        auto& holder = GameObject::create("coins");
        holder.setActive(false);
        if (withTemplate) tpl = &GameObject::create("Template", &holder.transform()).transform();
        util = &holder.addComponent<ZqCoinFlyUtil>();
        util->Init(&cam.transform(), &boxObj.transform());
        holder.setActive(true);
        auto& b = rect("box", &canvas->transform(), {100, 100}, {0.5f, 0.5f}, {0.5f, 0.5f});
        b.setAnchoredPosition({200, 600});
        box = &b.gameObject().addComponent<SkeletonGraphic>();
        auto data = std::make_shared<SkeletonData>();
        data->animations = {{"w", 1.5f}, {"w1", 0.8f}};
        box->setSkeletonData(data);
        plays.clear();
        engine->playerLoop().addSystem(Phase::LateUpdate, "box plays", [this, seen = std::size_t{0}]() mutable {
            const auto& started = box->AnimationState().started();
            for (; seen < started.size(); ++seen) {
                const std::string& e = started[seen]; // "0:w1" or "0:w loop"
                const bool loop = e.ends_with(" loop");
                const std::size_t from = e.find(':') + 1;
                plays.push_back({e.substr(from, e.size() - from - (loop ? 5 : 0)), loop, engine->time().time()});
            }
        });
        start = &GameObject::create("start").transform();
        start->setPosition({1, 0, 0});
    }
    std::map<std::string, int> kinds(const std::vector<Ref<Transform>>& coins) {
        std::map<std::string, int> n;
        for (auto& c : coins) ++n[c->gameObject().name()];
        return n;
    }
    // A seed whose first draw of range(1, dropCount) is want.
    static std::uint32_t seedDrawing(int want, int dropCount) {
        for (std::uint32_t s = 1;; ++s)
            if (Random(s).range(1, dropCount) == want) return s;
    }
};

} // namespace zq::widgettest
