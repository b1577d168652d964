/*
 * Checks the media console's two sources of lines, sound plays and effect pool moves, and that it
 * lets go of both when destroyed. The console must exist before the sound starts and before the
 * moves are reported, as it hooks into the play log and the effect manager. The pool moves are
 * handed straight to the manager's callback, so no real effect is loaded.
 */
#include "app/media_console.h"

#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/audio.h"
#include "world/fx/zq_fx_mgr.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zq::app {
namespace {

// While the console lives, each sound that starts and each effect pool move
// is one "media: " line; once it is gone, neither is.
TEST(MediaConsole, WritesPlaysAndPoolMovesWhileItLives) {
    resetSingletons();
    Engine engine;
    LogCapture log;
    GameObject& root = GameObject::create("main");
    auto& console = root.addComponent<MediaConsole>();
    auto& source = GameObject::create("sfx").addComponent<AudioSource>();
    source.clip = std::make_shared<AudioClip>();
    source.clip->name = "click";
    source.clip->length = 1;
    // A pitch other than 1 shows that the line takes it from the source; the volume is left alone
    // and reads 1.00.
    source.pitch = 2;
    source.Play();
    using K = FxPoolMove::Kind;
    auto& fx = ZqFxMgr::Instance();
    // The number is the parked count that the line reports with the move: parking makes it 1, and
    // taking the parked instance brings it back to 0.
    const std::vector<std::pair<K, std::size_t>> moves{{K::TakenNew, 0}, {K::Parked, 1}, {K::TakenParked, 0},
                                                       {K::Expired, 0}};
    for (auto [kind, parked] : moves) fx.onPoolMove(FxPoolMove{kind, "demo_fx", parked});
    std::vector<std::string> lines;
    for (auto& e : log.entries()) lines.push_back(e.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"media: play sfx click volume 1.00 pitch 2.00 2D",
                                               "media: fx pool demo_fx taken, a new instance (0 parked)",
                                               "media: fx pool demo_fx parked (1 parked)",
                                               "media: fx pool demo_fx taken, the parked instance (0 parked)",
                                               "media: fx pool demo_fx expired (0 parked)"}));
    destroy(console);
    // The hooks are checked after a step, which gives the destruction a frame to finish.
    engine.step(0.02);
    EXPECT_FALSE(fx.onPoolMove);
    EXPECT_FALSE(AudioPlayLog::current().sink);
    resetSingletons();
}

} // namespace
} // namespace zq::app
