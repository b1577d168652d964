// zq_pinpull: the pin-pull mini-game alone, from its menu or straight in one
// level, frames of a fixed length back to back, its "pinpull: ..." lines on
// stdout with their frames.
#include "platform/engine/input_script.h"
#include "app/pinpull/host_battle.h"
#include "app/pinpull/menu_scene.h"
#include "app/pinpull/object_click.h"
#include "app/pinpull/pinpull_content.h"
#include "app/pinpull/pinpull_options.h"
#include "app/pinpull/play_scene.h"
#include "minigame/menu/menu_controller.h"
#include "minigame/play/level_config.h"
#include "minigame/save/data_controller.h"
#include "minigame/save/data_param.h"
#include "minigame/save/mini_game_flags.h"
#include "minigame/save/utils.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/scene.h"
#include "platform/ui/text.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Prints the play's lines with the frame they came in; errors to stderr.
class PinpullConsole final : public zq::LogSink {
public:
    // The main loop counts with this field itself, so a line logged during a step carries that
    // step's number; lines before the loop carry 0.
    long long frame = 0;
    // -1 until a result comes. A later win or lose line overwrites it, which also puts off the end
    // of a level run.
    long long resultFrame = -1;
    void write(const zq::LogEntry& e) override {
        // The prefix is tested before the level, so a "pinpull: " line goes to stdout even when
        // logged as an error. Other errors go to stderr except for the two texts excluded below,
        // and the rest is dropped.
        if (e.text.rfind("pinpull: ", 0) == 0) {
            std::printf("%6lld %s\n", frame, e.text.c_str());
            if (e.text.rfind("pinpull: win", 0) == 0 || e.text.rfind("pinpull: lose", 0) == 0) resultFrame = frame;
        } else if (e.level == zq::LogLevel::Error && e.text.rfind("wtf:", 0) != 0 && e.text != "chay vao day") {
            std::fprintf(stderr, "error: %s\n", e.text.c_str());
        }
    }
};

// What the menu shows once it has started: the level to play, whether
// today's gift waits, and the progress the saves hold.
void printMenu(long long frame, const zq::minigame::MenuController& menu) {
    // Label and badge may both be null; they then print as an empty text and no badge.
    const zq::Text* label = menu.txtCurLevel.get();
    const zq::GameObject* badge = menu.warningDailyReward.get();
    std::string owned;
    int built = 0;
    if (const zq::minigame::DataController* saves = zq::minigame::DataController::instance()) {
        // Heroes are listed by index: with 0 and 3 unlocked the text is "0 3". Without a
        // DataController it stays empty and prints as "none".
        for (std::size_t i = 0; i < saves->savehero.size(); ++i)
            if (saves->savehero[i].unlock) owned += (owned.empty() ? "" : " ") + std::to_string(i);
        for (const auto& piece : saves->saveCastle) built += piece.unlock ? 1 : 0;
    }
    std::printf("%6lld pinpull: menu shows \"%s\"%s, coins %d, castle level %d, %d pieces, heroes %s\n", frame,
                label ? label->text.c_str() : "", badge && badge->activeSelf() ? ", gift badge" : "",
                zq::minigame::Utils::currentCoin, zq::minigame::DataParam::currentLevelCastle, built,
                owned.empty() ? "none" : owned.c_str());
}

} // namespace

// Exit codes: 2 for bad options, an unusable input script, content that does not load or a level
// number past the list; 1 for a level run that reached no result; 0 otherwise.
int main(int argc, char** argv) {
    using namespace zq;
    app::PinpullOptions o;
    try {
        o = app::parsePinpullOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zq_pinpull: %s\n%s", e.what(), app::pinpullUsage().c_str());
        return 2;
    }
    if (o.help) {
        std::printf("%s", app::pinpullUsage().c_str());
        return 0;
    }
    // Without an input file the script stays empty, and the loop below still applies it every
    // frame.
    InputScript script;
    if (!o.input.empty()) {
        std::ifstream in(o.input);
        std::stringstream text;
        text << in.rdbuf();
        try {
            // Thrown inside the try so that an unreadable file ends in the same message form and
            // exit code as a malformed script.
            if (!in) throw std::invalid_argument("cannot read it");
            script = InputScript::parse(text.str());
            script.setClicker(&app::clickObject);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zq_pinpull: %s: %s\n", o.input.c_str(), e.what());
            return 2;
        }
    }
    namespace fs = std::filesystem;
    // Without a given folder, saves go to a temporary one named by process id, which is removed at
    // the end; a folder the caller names is kept.
    const bool ownFolder = o.persistentDir.empty();
    const fs::path persistent =
        ownFolder ? fs::temp_directory_path() / ("zq_pinpull_" + std::to_string(::getpid())) : fs::path(o.persistentDir);
    fs::create_directories(persistent);

    PinpullConsole console;
    EngineLog::instance().setConsole(false);
    // The log holds a pointer to this local object, so it has to be taken out again before main
    // returns.
    EngineLog::instance().addSink(&console);
    int rc = 0;
    {
        // The engine lives in its own block so that it is gone before the sink is removed and the
        // folder deleted; lines logged while it shuts down still reach the console.
        Engine engine;
        engine.application().persistentDataPath = persistent.string();
        engine.application().streamingAssetsPath = ZQ_DEFAULT_PACKAGE_DIR;
        engine.random().reseed(o.seed);
        // The same length as the frames passed to step below.
        engine.time().setFixedDeltaTime(static_cast<float>(o.fixedStep));

        minigame::Utils::LoadGameData();
        minigame::MiniGameFlags::runWithStandAlone = true;
        app::PinpullContent content(ZQ_DEFAULT_PACKAGE_DIR, persistent.string());
        std::string contentError;
        const bool started = content.start(contentError);
        // Each load runs only if the one before it succeeded. contentError therefore keeps the
        // first failure, and a non-null levels means that everything has loaded.
        const auto playScene = started ? content.playScene(contentError) : nullptr;
        const auto menuScene = playScene ? content.menuScene(contentError) : nullptr;
        const auto levels = menuScene ? content.levels(contentError) : nullptr;
        // Level 0 stands for the menu; levels themselves count from 1, so --level 5 becomes
        // LEVEL_INDEX 4 below.
        const bool fromMenu = o.level == 0;
        if (!levels) {
            std::fprintf(stderr, "zq_pinpull: %s\n", contentError.c_str());
            rc = 2;
        } else if (o.level > levels->count()) {
            std::fprintf(stderr, "zq_pinpull: --level %d: there are %d levels\n", o.level, levels->count());
            rc = 2;
        } else {
            // The builders hold the layouts and the level list by shared pointer, so a scene can
            // be built again on a later load.
            engine.scenes().registerScene("MainGame", [playScene, levels](Scene&) { app::buildPlayScene(*playScene->root, levels); });
            engine.scenes().registerScene("MainMenu", [menuScene](Scene&) { app::buildMenuScene(*menuScene->root); });
            if (fromMenu) {
                engine.scenes().loadScene("MainMenu");
                std::printf("%6d pinpull: menu, seed %u\n", 0, o.seed);
            } else {
                minigame::Utils::LEVEL_INDEX = o.level - 1;
                engine.scenes().loadScene("MainGame");
                std::printf("%6d pinpull: level %d, seed %u\n", 0, o.level, o.seed);
            }
            // The result shows, then a second more for its lines to end.
            const long long tail = static_cast<long long>(1.0 / o.fixedStep + 0.5);
            std::optional<app::HostBattle> host;
            // Adding 0.5 rounds to the nearest frame: 2 seconds at a step of 0.02 is frame 100,
            // even if the division lands just below it. A negative battleEnd means no host at all.
            if (o.battleEnd >= 0) host.emplace(static_cast<long long>(o.battleEnd / o.fixedStep + 0.5));
            const minigame::MenuController* shownMenu = nullptr;
            // Input and host act before the step so that the frame sees them. Time is the frame
            // number times the step, which keeps rounding errors from adding up. With a step of
            // 0.02 the tail is 50 frames, so a result in frame 300 ends a level run after frame
            // 350.
            for (console.frame = 0; console.frame < o.frames; ++console.frame) {
                script.apply(engine, static_cast<double>(console.frame) * o.fixedStep);
                if (host) host->beforeFrame(console.frame);
                engine.step(o.fixedStep);
                // A battle level's win goes to the host alone: the chest opened is its end.
                if (host && console.resultFrame < 0 && host->chestFrame() >= 0) console.resultFrame = host->chestFrame();
                // Each menu start, once its first frame has run.
                const minigame::MenuController* menu = minigame::MenuController::Instance();
                if (menu && menu != shownMenu) printMenu(console.frame, *menu);
                // Goes back to null when the menu is gone, so a later return is printed again even
                // if the new controller has the old one's address.
                shownMenu = menu;
                // Straight in a level the run ends with it; from the menu the player goes on.
                if (!fromMenu && console.resultFrame >= 0 && console.frame >= console.resultFrame + tail) break;
            }
            std::printf("%6lld pinpull: coins %d\n", console.frame, minigame::Utils::currentCoin);
            // From the menu the player may well play nothing; straight in a level, a run without a result failed.
            if (!fromMenu && console.resultFrame < 0) {
                std::fprintf(stderr, "zq_pinpull: no result in %lld frames\n", o.frames);
                rc = 1;
            }
            // Done while the engine still exists, and also after a run without a result.
            engine.prefs().Save();
        }
    }
    EngineLog::instance().removeSink(&console);
    if (ownFolder) fs::remove_all(persistent);
    return rc;
}
