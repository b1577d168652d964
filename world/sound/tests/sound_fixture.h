#pragma once
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/tween_manager.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "tools/contentpack/testing/packed_content.h"
#include "world/sound/zq_sound_mgr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq::test {

// A WAV file of a second or so written by python3's wave module (16-bit
// mono at 8000 Hz), so the decoder reads what another tool made.
inline std::string pythonWav(double seconds) {
    static std::map<double, std::string> made;
    if (auto it = made.find(seconds); it != made.end()) return it->second;
    const std::string cmd =
        "python3 -c \"import io,sys,wave,math\n"
        "b=io.BytesIO(); w=wave.open(b,'wb'); w.setnchannels(1); w.setsampwidth(2); w.setframerate(8000)\n"
        "n=int(8000*" +
        std::to_string(seconds) +
        ")\n"
        "w.writeframes(b''.join(int(8000*math.sin(i/10)).to_bytes(2,'little',signed=True) for i in range(n)))\n"
        "w.close(); sys.stdout.buffer.write(b.getvalue())\"";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
    if (out.size() > 44) made[seconds] = out;
    return out;
}

// Clips "bgm_a", "bgm_b" (2 s), "click" (0.5 s), "hit" (1 s) and "amb"
// under "Sound/", served as a remote bundle so each first load completes
// frames later; the pool roots and ZqSoundMgr of a running client.
struct SoundWorld : ::testing::Test {
    LogCapture log;
    test_support::PackedContent content{"sound"};
    Engine* engine = nullptr;
    ZqSoundMgr* mgr = nullptr;
    std::unique_ptr<TweenManager> tweens;

    void SetUp() override {
        resetSingletons();
        const std::string two = pythonWav(2), half = pythonWav(0.5), one = pythonWav(1);
        ASSERT_GT(two.size(), 44u) << "python3 made no WAV";
        content.add("Sound/bgm_a.wav", two);
        content.add("Sound/bgm_b.wav", two);
        content.add("Sound/click.wav", half);
        content.add("Sound/hit.wav", one);
        content.add("Sound/amb.wav", one);
        engine = &content.start({"Sound"});
        tweens = std::make_unique<TweenManager>(*engine);
        engine->device().microphoneDevices = {"Built-in"};
        auto& main = GameObject::create("main");
        main.addComponent<ZqResMgr>();
        auto& pool = GameObject::create("pool", &main.transform());
        ZqPoolMgr::Instance().Init(&pool.transform());
        mgr = &main.addComponent<ZqSoundMgr>();
    }
    void TearDown() override {
        tweens.reset();
        resetSingletons();
    }
    void frame(int n = 1, double dt = 0.1) {
        for (int i = 0; i < n; ++i) engine->step(dt);
    }
    // Frames until the remote loads have come in.
    void settle() { frame(10); }
    static int holds(const std::string& name) { return AddressableAssetManager::CountOf("Sound/" + name); }
    static std::vector<AudioSource*> sources(const AudioSourceInfoPtr& info) {
        std::vector<AudioSource*> out;
        for (auto& ref : info->listSfxObject)
            if (GameObject* g = ref.get()) out.push_back(g->getComponent<AudioSource>());
        return out;
    }
};

} // namespace zq::test
