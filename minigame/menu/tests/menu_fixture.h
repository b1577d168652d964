#pragma once
#include "core/common/singleton_registry.h"
#include "minigame/menu/named_states_animator.h"
#include "minigame/save/data_controller.h"
#include "minigame/save/hero_data.h"
#include "minigame/save/utils.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/testing/temp_engine.h"
#include "platform/media/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zq::minigame::testing {

// An engine over a temporary store, its wall clock fixed at noon of the 5th
// of March 2026 (UTC), with the active scene "MainMenu".
class MenuTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kMarch5Noon = 1772712000000;

    test_support::TempEngine temp{"minigame_menu"};
    std::shared_ptr<FixedWallClock> clock = std::make_shared<FixedWallClock>(kMarch5Noon);
    LogCapture log;

    void SetUp() override { open(); }
    void TearDown() override {
        temp.close();
        resetSingletons();
    }
    Engine& open() {
        resetSingletons();
        Engine& e = temp.open();
        e.setWallClock(clock);
        e.scenes().setActiveScene(e.scenes().createScene("MainMenu"));
        return e;
    }
    Engine& engine() { return *temp; }
    PlayerPrefs& prefs() { return temp->prefs(); }
    void frame() { engine().step(0.02); }
    bool shown(const GameObject& g) const { return g.activeSelf(); }

    // The live save controller over the store, its catalogues: heroes 1-4
    // for 300 coins times the entry, 5 the daily gift's; three achievements
    // of three tiers each.
    DataController& liveSave() {
        auto heroes = std::make_shared<HeroData>();
        for (int i = 0; i < 6; ++i) {
            HeroData::Info h;
            h.itemName = "hero" + std::to_string(i);
            h.nameSkin = "skin" + std::to_string(i);
            h.typeUnlock = i == 5 ? HeroData::TypeUnlock::DAILYREWARD : HeroData::TypeUnlock::COIN;
            h.price = 300 * i;
            heroes->infos.push_back(h);
        }
        auto goals = std::make_shared<DataAchievement>();
        for (const char* name : {"Winner", "Collector", "Killer"})
            goals->infos.push_back({"Reach xx (xx)", name, {{50, 5}, {150, 10}, {400, 25}}});
        return GameObject::create("DataController").addComponent<DataController>(heroes, goals);
    }
};

} // namespace zq::minigame::testing
