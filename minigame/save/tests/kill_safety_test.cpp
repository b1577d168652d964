// A child process plays claims and wins, one a frame, and is killed at
// random moments; the store it leaves must hold every claim with its coins
// or neither, and every frame the child finished must be in it.
#include "core/common/singleton_registry.h"
#include "minigame/save/data_controller.h"
#include "minigame/save/data_param.h"
#include "minigame/save/utils.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace zq::minigame {
namespace {

constexpr int kClaimCoins = 1000;
constexpr int kWinCoins = 100;
constexpr int kOps = 1000;

std::shared_ptr<DataAchievement> counters() {
    // Entry 0 counts wins, entry 1 claims; no tier is ever reached.
    auto a = std::make_shared<DataAchievement>();
    a->infos.push_back({"wins", "wins", {{0, 1 << 30}}});
    a->infos.push_back({"claims", "claims", {{0, 1 << 30}}});
    return a;
}

std::shared_ptr<HeroData> oneHero() {
    auto h = std::make_shared<HeroData>();
    h->infos.push_back({"Knight", "s0", "k0", HeroData::TypeUnlock::COIN, 0});
    return h;
}

// The child: loads what the store holds and goes on, one claim or win a
// frame, telling the parent after each frame. It never returns.
[[noreturn]] void play(const std::string& folder, int writeFd, unsigned seed) {
    EngineLog::instance().setConsole(false);
    {
        Engine engine;
        engine.application().persistentDataPath = folder;
        engine.setWallClock(std::make_shared<FixedWallClock>(1772656200000, 0));
        Utils::LoadGameData();
        auto& dc = GameObject::create("saves").addComponent<DataController>(oneHero(), counters());
        std::mt19937 rng(seed);
        for (int frame = 0; frame < 4 * kOps; ++frame) {
            if (rng() % 2) {
                // A claim: the gift day and date written at once, the coins in memory.
                Utils::currentCoin += kClaimCoins;
                dc.DoAchievment(1, 1);
                Utils::curDailyGift = dc.saveDataAchievement[1].currentNumber % 7 + 1;
                Utils::SaveDailyGift();
                Utils::HasClaimReward();
            } else {
                // A win: the level written at once, coins and the count in memory.
                Utils::currentCoin += kWinCoins;
                Utils::LEVEL_INDEX += 1;
                Utils::SaveLevel();
                dc.DoAchievment(0, 1);
            }
            engine.step(0.02);
            const char done = 1;
            if (write(writeFd, &done, 1) != 1) break;
        }
    }
    _exit(0);
}

struct Stored {
    int coins = 0, level = 0, giftDay = 0, wins = 0, claims = 0;
};

Stored readStore(const std::string& folder) {
    PlayerPrefs p(folder + "/prefs.dat");
    Stored s;
    s.coins = p.GetInt(DataParam::TOTALCOIN, 0);
    s.level = p.GetInt(Utils::LEVEL_KEY, 0);
    s.giftDay = p.GetInt(Utils::KEY_CURRENT_DAILY_GIFT, 1);
    auto list = nlohmann::json::parse(p.GetString(DataParam::SAVEACHIEVEMENT, "[]"), nullptr, false);
    if (list.is_array() && list.size() == 2) {
        s.wins = list[0].value("currentNumber", 0);
        s.claims = list[1].value("currentNumber", 0);
    }
    return s;
}

TEST(KillSafety, AKilledChildLeavesEachClaimWithItsCoinsOrNeither) {
    test_support::TempDir dir("minigame_kill");
    const std::string folder = dir.path().string();
    std::mt19937 rng(20261227);
    int finishedFrames = 0;
    int rounds = 0;
    Stored s;
    while (s.wins + s.claims < kOps) {
        ASSERT_LT(++rounds, 400) << "the child makes no progress";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            play(folder, fds[1], static_cast<unsigned>(rounds));
        }
        close(fds[1]);
        // Let it finish a random number of frames, then kill it a random
        // moment later: during a frame, a save or between them.
        const int frames = static_cast<int>(rng() % 12);
        int seen = 0;
        char b;
        while (seen < frames && read(fds[0], &b, 1) == 1) ++seen;
        usleep(static_cast<useconds_t>(rng() % 3000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (read(fds[0], &b, 1) == 1) ++seen; // frames that ended before the kill
        close(fds[0]);
        finishedFrames += seen;

        const Stored before = s;
        s = readStore(folder);
        // A claim and its coins, a win and its coins: together or not at all.
        ASSERT_EQ(s.coins, kClaimCoins * s.claims + kWinCoins * s.wins) << "round " << rounds;
        ASSERT_EQ(s.level, s.wins) << "round " << rounds;
        ASSERT_EQ(s.giftDay, s.claims % 7 + 1) << "round " << rounds;
        // Every frame the child told of is in the store.
        ASSERT_GE(s.wins + s.claims, before.wins + before.claims + seen) << "round " << rounds;
    }
    // Most frames were told of before the kill; the rest were cut off between
    // their save and the report.
    EXPECT_GE(finishedFrames, kOps * 9 / 10);
    EXPECT_GT(rounds, 20);
}

} // namespace
} // namespace zq::minigame
