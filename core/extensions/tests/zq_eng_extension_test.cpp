/*
 * Checks the extension helpers and the UV-scrolling component directly from C++, without Lua.
 * Scene helpers run on a small fixed object tree, and animation calls are compared with the list
 * of plays the component records. Tween and scrolling tests advance an engine by hand, so their
 * results depend on the frame times given and not on the wall clock. Tests that need several
 * inputs use case tables whose expected values are worked out beforehand.
 */
#include "core/extensions/zq_eng_extension.h"
#include "core/extensions/zq_optimize_mgr.h"
#include "core/extensions/zq_transform_util.h"
#include "platform/engine/engine.h"
#include "platform/render/renderer.h"
#include "platform/media/legacy_animation.h"
#include "platform/media/tween_manager.h"
#include "platform/ui/sliced_filled_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq {

using ZqFw::ZqEngExtension;
namespace {

using E = ZqEngExtension;

// root
//   close_btn_1
//     icon
//       glow
//   title
//   btn_ok
struct Tree {
    // Members are initialised in declaration order, so the engine exists before the objects, and
    // each parent before its children. The order of creation also fixes the child order that the
    // name look-up test relies on: close, title, ok.
    Engine engine;
    GameObject& root = GameObject::create("root");
    GameObject& close = GameObject::create("close_btn_1", &root.transform());
    GameObject& icon = GameObject::create("icon", &close.transform());
    GameObject& glow = GameObject::create("glow", &icon.transform());
    GameObject& title = GameObject::create("title", &root.transform());
    GameObject& ok = GameObject::create("btn_ok", &root.transform());
    // Lists the layers in the order root, close, icon, glow, title, ok; the expected vectors below
    // follow it.
    std::vector<int> layers() const {
        return {root.layer(), close.layer(), icon.layer(), glow.layer(), title.layer(), ok.layer()};
    }
};

TEST(ZqEngExtension, ChangeLayerTouchesDirectChildrenOnlyAndRecursivelyEveryDescendant) {
    Tree t;
    E::ChangeLayer(&t.root.transform(), 5);
    // The zeros are icon and glow, which lie more than one level below the root.
    EXPECT_EQ(t.layers(), (std::vector<int>{5, 5, 0, 0, 5, 5}));
    E::ChangeLayerRecursively(&t.root.transform(), 9);
    EXPECT_EQ(t.layers(), (std::vector<int>{9, 9, 9, 9, 9, 9}));
    // Starting at close changes only its own branch, so root, title and ok keep 9.
    E::ChangeLayerRecursively(&t.close.transform(), 3);
    EXPECT_EQ(t.layers(), (std::vector<int>{9, 3, 3, 3, 9, 9}));
    E::ChangeLayer(nullptr, 1); // nothing to change
}

TEST(ZqEngExtension, ChildLookupByAnyPartOfTheNameInChildOrder) {
    Tree t;
    struct Case {
        const char* text;
        GameObject* want;
    };
    // "btn" finds close_btn_1 because the text may stand anywhere in the name and that child comes
    // before btn_ok. "icon" finds nothing since it is a grandchild, and the empty text matches the
    // first child.
    for (Case c :
         {Case{"btn", &t.close}, Case{"close", &t.close}, Case{"_ok", &t.ok}, Case{"title", &t.title},
          Case{"icon", nullptr}, Case{"none", nullptr}, Case{"", &t.close}}) {
        Transform* got = E::GetChildByPrefixName(&t.root.transform(), c.text);
        EXPECT_EQ(got, c.want ? &c.want->transform() : nullptr) << c.text;
    }
    EXPECT_EQ(E::GetChildByPrefixName(nullptr, "btn"), nullptr);

    // Unlike the name look-up, this one takes a path of exact names and can go down several
    // levels. An empty path stays on the starting transform.
    EXPECT_EQ(E::GetSelfComponent<Transform>(&t.root.transform(), "close_btn_1/icon"), &t.icon.transform());
    EXPECT_EQ(E::GetSelfComponent<Transform>(&t.root.transform(), ""), &t.root.transform());
    EXPECT_EQ(E::GetSelfComponent<Transform>(&t.root.transform(), "close_btn_1/none"), nullptr);
    // The order of these checks matters: title has no Animation until GetComponentSafe adds one,
    // and the same path then finds that very component.
    EXPECT_EQ(E::GetSelfComponent<Animation>(&t.root.transform(), "title"), nullptr);
    Animation* a = E::GetComponentSafe<Animation>(&t.title.transform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(E::GetComponentSafe<Animation>(&t.title.transform()), a) << "added once";
    EXPECT_EQ(E::GetSelfComponent<Animation>(&t.root.transform(), "title"), a);

    // Position, rotation and scale are all moved off their defaults first, so that the checks can
    // only pass if LocalNormalize resets each of them.
    t.close.transform().setLocalPosition({1, 2, 3});
    t.close.transform().setLocalEulerAngles({0, 90, 0});
    t.close.transform().setLocalScale({2, 2, 2});
    E::LocalNormalize(&t.close.transform());
    EXPECT_EQ(t.close.transform().localPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(t.close.transform().localScale(), (Vector3{1, 1, 1}));
    EXPECT_FLOAT_EQ(t.close.transform().localRotation().w, 1);
    E::SetActive(&t.close.transform(), false);
    EXPECT_FALSE(t.close.activeSelf());
}

TEST(ZqEngExtension, PlayAndCrossFadeAreRecordedWithWrapModeAndSpeed) {
    Engine engine;
    auto& a = GameObject::create("hero").addComponent<Animation>();
    a.AddClip({"idle", 3.0f, WrapMode::Once});
    a.AddClip({"run", 1.2f, WrapMode::PingPong});
    struct Case {
        const char* clip;
        float speed;
        bool loop, mix;
        float result;
        WrapMode wrap;
    };
    // The result is the clip length divided by the size of the speed: 1.2 / 0.5 = 2.4, and 3 / 2 =
    // 1.5 even for speed -2. Speed 0 gives 0 and is still played. Looping forces Loop, otherwise
    // the clip's own mode applies; the later non-looping rows show that an earlier looped play
    // does not change that mode for good.
    const Case cases[] = {
        {"idle", 2, false, false, 1.5f, WrapMode::Once},       {"run", 1, true, true, 1.2f, WrapMode::Loop},
        {"run", 0.5f, false, false, 2.4f, WrapMode::PingPong}, {"idle", 0, true, false, 0, WrapMode::Loop},
        {"idle", -2, false, true, 1.5f, WrapMode::Once},
    };
    std::vector<AnimationPlay> want;
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(E::PlayAnim(&a, c.clip, c.speed, c.loop, c.mix), c.result)
            << c.clip << " " << c.speed;
        // The speed is recorded as passed, sign and zero included, and only a mixed play has a
        // fade length.
        want.push_back({c.clip, c.mix, c.mix ? Animation::kDefaultFadeLength : 0, c.wrap, c.speed});
    }
    // The short form plays at speed 1; CrossFade mixes.
    EXPECT_FLOAT_EQ(E::PlayAnim(&a, "idle", false, false), 3.0f);
    want.push_back({"idle", false, 0, WrapMode::Once, 1});
    EXPECT_FLOAT_EQ(E::CrossFade(&a, "run", 2, true), 0.6f);
    want.push_back({"run", true, Animation::kDefaultFadeLength, WrapMode::Loop, 2});
    // Unknown clip or no component: nothing played.
    EXPECT_EQ(E::PlayAnim(&a, "jump", 1, true, true), 0);
    EXPECT_EQ(E::PlayAnim(nullptr, "idle", 1, true, true), 0);

    // Equal counts also prove that the unknown clip and the null component added no entry.
    ASSERT_EQ(a.plays().size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const AnimationPlay &g = a.plays()[i], &w = want[i];
        EXPECT_EQ(g.clip, w.clip) << i;
        EXPECT_EQ(g.crossFade, w.crossFade) << i;
        EXPECT_FLOAT_EQ(g.fadeLength, w.fadeLength) << i;
        EXPECT_EQ(g.wrapMode, w.wrapMode) << i;
        EXPECT_FLOAT_EQ(g.speed, w.speed) << i;
    }
    // The last successful call was the cross-fade to run, and the failed "jump" did not replace
    // it.
    EXPECT_EQ(a.current(), "run");
}

TEST(ZqEngExtension, DistanceSqWeightsTheHeight) {
    // The offset is (3, 4, 0). The weight multiplies the squared height and not the height itself:
    // 9 + 16 * 0.5 = 17, where scaling the height first would give 9 + 4 = 13.
    Vector3 a{1, 2, 3}, b{4, 6, 3};
    EXPECT_FLOAT_EQ(E::DistanceSq(a, b), 25);
    EXPECT_FLOAT_EQ(E::DistanceSq(a, b, 0), 9);
    EXPECT_FLOAT_EQ(E::DistanceSq(a, b, 0.5f), 17);
}

// Frames of 0.25 s of game time drive the tween phase.
TEST(ZqEngExtension, DOFillAmountTweensTheClampedEndOverGameTime) {
    struct Case {
        float end;
        std::vector<float> fills; // after each of four frames
    };
    // The default ease (OutQuad): f(x) = 1 - (1 - x)^2 at x = 0.25 .. 1.
    const Case cases[] = {
        {1.7f, {0.4375f + 0.5625f * 0.2f, 0.75f + 0.25f * 0.2f, 0.9375f + 0.0625f * 0.2f, 1}},
        {-0.2f, {0.2f * 0.5625f, 0.2f * 0.25f, 0.2f * 0.0625f, 0}}};
    // Each fill starts at 0.2. The end 1.7 is clamped to 1, so the first frame gives 0.2 + 0.8 *
    // 0.4375 = 0.55; the end -0.2 is clamped to 0, which gives 0.2 * 0.5625 = 0.1125.
    for (const Case& c : cases) {
        Engine engine;
        TweenManager tm(engine);
        auto& img = GameObject::create("bar").addComponent<SlicedFilledImage>();
        img.fillAmount = 0.2f;
        std::vector<float> seen;
        auto t = E::DOFillAmount(&img, c.end, 1.0f, [&](float v) { seen.push_back(v); });
        ASSERT_TRUE(t);
        EXPECT_FLOAT_EQ(t->endValue(), c.end > 1 ? 1.0f : 0.0f);
        EXPECT_EQ(t->target(), &img);
        for (std::size_t i = 0; i < c.fills.size(); ++i) {
            engine.step(0.25);
            EXPECT_NEAR(img.fillAmount, c.fills[i], 1e-5) << c.end << " frame " << i;
            // The callback runs exactly once per frame, with the value the image has just
            // received.
            ASSERT_EQ(seen.size(), i + 1);
            EXPECT_FLOAT_EQ(seen.back(), img.fillAmount);
        }
        // A finished tween no longer counts as playing.
        EXPECT_EQ(tm.PlayingCount(), 0);
    }
}

TEST(ZqEngExtension, StoppingTheImagesTweensStopsTheFillAndFromExTurnsItRound) {
    Engine engine;
    TweenManager tm(engine);
    auto& img = GameObject::create("bar").addComponent<SlicedFilledImage>();
    img.fillAmount = 1;
    auto t = E::DOFillAmount(&img, 0.5f, 1.0f);
    t->SetEase(Ease::Linear);
    // FromEx returns the same tween and replaces only its start, so the fill now runs from 0 to
    // 0.5 instead of from 1 to 0.5. Half the time with linear ease gives 0.25.
    EXPECT_EQ(E::FromEx(t, 0.0f, true), t);
    EXPECT_FLOAT_EQ(img.fillAmount, 0) << "set at once";
    engine.step(0.5);
    EXPECT_FLOAT_EQ(img.fillAmount, 0.25f);
    // The tween is found through the image because DOFillAmount sets it as the target. Had it
    // survived, the next step would bring the fill to 0.5.
    EXPECT_EQ(tm.KillTarget(&img), 1);
    engine.step(0.5);
    EXPECT_FLOAT_EQ(img.fillAmount, 0.25f);

    Color seen{};
    auto ct = std::make_shared<ColorTween>(Color{1, 0, 0, 1}, Color{0, 0, 1, 1}, 1.0f,
                                           [&](const Color& c) { seen = c; });
    // For a colour the number is an alpha. The new start takes its blue of 1 from the end colour,
    // as the old start had blue 0, so the tween fades the end colour in from alpha 0.25.
    E::FromEx(ct, 0.25f, false);
    EXPECT_FLOAT_EQ(seen.a, 0) << "not set without setImmediately";
    EXPECT_FLOAT_EQ(ct->startValue().a, 0.25f);
    EXPECT_FLOAT_EQ(ct->startValue().b, 1);
    EXPECT_EQ(E::DOFillAmount(nullptr, 1, 1), nullptr);
}

TEST(ZqTransformUtil, ScrollsOneStepPerFrameWhateverTheFrameTime) {
    struct Case {
        double fps;
        int frames;
        float x; // after one second
    };
    // Each frame adds 0.01 whatever its length, so one second gives 0.6 at 60 frames and only 0.3
    // at 30.
    for (Case c : {Case{60, 60, 0.6f}, Case{30, 30, 0.3f}}) {
        Engine engine;
        auto& go = GameObject::create("water");
        auto& r = go.addComponent<Renderer>();
        r.sharedMaterial = std::make_shared<Material>();
        r.sharedMaterial->name = "water";
        auto& u = go.addComponent<ZqTransformUtil>();
        u.isRollUV = true;
        for (int i = 0; i < c.frames; ++i) engine.step(1.0 / c.fps);
        ASSERT_TRUE(u.material);
        // The component scrolls its own instance of the material, which keeps other users of the
        // shared one still.
        EXPECT_EQ(u.material->name, "water (Instance)");
        EXPECT_NEAR(u.material->GetTextureOffset("_MainTex").x, c.x, 1e-4) << c.fps;
        EXPECT_FLOAT_EQ(r.sharedMaterial->GetTextureOffset("_MainTex").x, 0) << "the shared one is untouched";
        // Switching the roll off stops the offset where it is and does not set it back.
        u.isRollUV = false;
        engine.step(1.0 / c.fps);
        EXPECT_NEAR(u.texOffset.x, c.x, 1e-4);
        // A weak pointer does not keep the instance alive, so its expiry shows that the renderer
        // has let go of it as well as the component. The next material() call then has to make a
        // new one, with offset 0.
        std::weak_ptr<Material> instance = u.material;
        destroyImmediate(u);
        EXPECT_TRUE(instance.expired()) << "the instance goes with the component";
        EXPECT_NE(r.material(), nullptr);
        EXPECT_FLOAT_EQ(r.material()->GetTextureOffset("_MainTex").x, 0) << "a fresh instance";
    }
}

} // namespace
} // namespace zq
