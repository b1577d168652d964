/*
 * Checks the media readers and decoders through the content system's own entry point, from JSON
 * text to finished objects. The fixture registers them on fresh singletons and resolves asset
 * addresses from a map that a test fills first. One test decodes a full template, instantiates it
 * and looks at every linked component; two others look at event order in controllers and
 * skeletons. The last runs a table of bad texts and compares the reasons they fail with.
 */
#include "platform/media/templates/media_component_readers.h"

#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/content/asset_decoder.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/media/audio.h"
#include "platform/media/particle_system.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/media/templates/media_content_types.h"
#include "platform/media/timeline.h"
#include "platform/media/virtual_camera.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>

namespace zq {
namespace {

// Counts how often a state that carries it is entered. count must be set before the first entry,
// as OnStateEnter writes through it without a test.
struct Entered : StateMachineBehaviour {
    int* count = nullptr;
    // The copy takes the count pointer along, so a clone adds to the same counter as the behaviour
    // it came from.
    std::shared_ptr<StateMachineBehaviour> clone() const override { return std::make_shared<Entered>(*this); }
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++*count; }
};

class MediaReaders : public ::testing::Test {
protected:
    // The reset comes first, so that the registrations go into singletons that hold nothing from
    // an earlier test.
    void SetUp() override {
        resetSingletons();
        engine.scenes().createScene("main");
        MediaComponentReaders::registerAll(content::TemplateComponentReaders::Instance());
        MediaComponentReaders::registerDecoders(content::AssetDecoders::Instance());
        // The reader captures the fixture and the behaviours it makes point at entered, so neither
        // may be used after the fixture is gone. TearDown resets the singletons again while the
        // fixture still exists.
        MediaContentTypes::Instance().addBehaviour("Entered", [this](const nlohmann::json&) {
            auto b = std::make_shared<Entered>();
            b->count = &entered;
            return b;
        });
    }
    void TearDown() override { resetSingletons(); }
    // Returns null and fills error on failure. Addresses inside the text are looked up in assets,
    // which has to hold them before the call.
    std::shared_ptr<Asset> decode(AssetKind kind, const std::string& text, std::string& error) {
        content::AssetDecoder::AssetResolver resolve = [this](const std::string& address, AssetKind k,
                                                              std::string& err) -> std::shared_ptr<Asset> {
            auto it = assets.find(address);
            // An asset of the wrong kind is answered like a missing one, with null and the same
            // error text.
            if (it == assets.end() || !it->second->isKindOf(k)) {
                err = "no asset " + address;
                return nullptr;
            }
            return it->second;
        };
        return content::AssetDecoder::decode(kind, text, nullptr, ImageCaps{}, error, resolve);
    }
    // For texts that are expected to decode. It uses EXPECT because a gtest ASSERT cannot stand in
    // a function that returns a value, so a null result still reaches the caller.
    std::shared_ptr<Asset> must(AssetKind kind, const std::string& text) {
        std::string error;
        auto a = decode(kind, text, error);
        EXPECT_TRUE(a) << error;
        return a;
    }
    Engine engine;
    LogCapture log;
    std::map<std::string, std::shared_ptr<Asset>> assets;
    int entered = 0;
};

// The attack trigger leads from idle to attack, and attack leads back at its exit time of 1. Just
// attack carries the Entered behaviour, so the counter moves on that way and not on the start in
// idle.
constexpr const char* kController = R"({
  "parameters": [{"name": "attack", "type": "Trigger"}, {"name": "speed", "type": "Float", "default": 1.5}],
  "layers": [{"name": "Base Layer", "defaultState": "idle", "states": [
    {"name": "idle", "clip": "idle", "length": 2, "loop": true,
     "transitions": [{"to": "attack", "conditions": [{"mode": "If", "parameter": "attack"}]}]},
    {"name": "attack", "clip": "attack", "length": 1, "behaviours": [{"type": "Entered"}],
     "transitions": [{"to": "idle", "hasExitTime": true, "exitTime": 1}]}]}]})";

// hero refers to the flag node and cam to the group node, both written after them, while group
// refers back to hero. The references can therefore be settled only when the whole tree has been
// read. In bindings the first flag is the track's name and the second is the node's path.
constexpr const char* kTemplate = R"({"name": "FX", "children": [
  {"name": "hero", "components": [
     {"type": "Animator", "controller": "Anim/hero", "speed": 2},
     {"type": "AudioSource", "clip": "Sound/click", "loop": true, "volume": 0.5, "playOnAwake": false},
     {"type": "ParticleSystem", "duration": 2, "loop": false, "startDelay": 1, "startColor": [1, 0, 0]},
     {"type": "PlayableDirector", "playableAsset": "Timeline/show", "extrapolationMode": "Loop",
      "playOnAwake": false, "bindings": {"flag": "flag"}},
     {"type": "SkeletonGraphic", "skeletonData": "Spine/coin", "startingAnimation": "spin", "startingLoop": true}]},
  {"name": "flag"},
  {"name": "cam", "components": [
     {"type": "VirtualCamera", "priority": 12, "follow": "group", "followOffset": [0, 2, -8], "fieldOfView": 40},
     {"type": "CameraBrain"}]},
  {"name": "group", "components": [{"type": "TargetGroup", "members": [{"target": "hero", "weight": 2, "radius": 1}]}]}]})";

// One template with every media component, naming its assets by address;
// the controller's behaviour comes from a type a higher library added.
TEST_F(MediaReaders, ATemplateCarriesTheMediaComponentsAndTheirAssets) {
    // The four assets go into the map before the template is decoded, because the resolver looks
    // their addresses up during that call.
    assets["Anim/hero"] = must(AnimatorController::kindValue(), kController);
    auto clip = std::make_shared<AudioClip>();
    clip->name = "click";
    assets["Sound/click"] = clip;
    assets["Timeline/show"] = must(TimelineAsset::kindValue(),
                                   R"({"tracks": [{"name": "flag", "kind": "Activation",
                                       "clips": [{"name": "on", "start": 1, "duration": 2}]}]})");
    assets["Spine/coin"] = must(SkeletonData::kindValue(), R"({"animations": [{"name": "spin", "duration": 0.5}]})");
    std::string error;
    auto t = exactAs<ObjectTemplate>(decode(AssetKind::ObjectTemplate, kTemplate, error));
    ASSERT_TRUE(t) << error;
    // The checks run on an instance, not on the decoded template, so they also show that the links
    // lead to the instance's own nodes.
    GameObject& fx = instantiate(*t->root);
    GameObject& hero = fx.transform().find("hero")->gameObject();
    auto* anim = hero.getComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->currentStateName(0), "idle");
    // The 1.5 is the default of the controller's speed parameter, not the Animator's own speed,
    // which the template sets to 2.
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 1.5f);
    anim->SetTrigger("attack");
    // One step of 0.1 is enough for the trigger to be taken, and far too short for the attack
    // state of length 1 to reach its exit time and go back to idle.
    engine.step(0.1);
    EXPECT_EQ(anim->currentStateName(0), "attack");
    EXPECT_EQ(entered, 1);
    auto* src = hero.getComponent<AudioSource>();
    EXPECT_EQ(src->clip, clip);
    EXPECT_TRUE(src->loop);
    // The source has a clip and loops, yet stays silent because the entry sets playOnAwake to
    // false.
    EXPECT_FALSE(src->isPlaying());
    auto* ps = hero.getComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(ps->main.startDelay, 1.f);
    // The template gives three colour values, [1, 0, 0], and the alpha comes out as 1.
    EXPECT_EQ(ps->main.startColor, (Color{1, 0, 0, 1}));
    auto* dir = hero.getComponent<PlayableDirector>();
    // Compares addresses: the binding has to be the flag node below fx itself.
    EXPECT_EQ(dir->GetGenericBinding("flag"), &fx.transform().find("flag")->gameObject());
    EXPECT_EQ(dir->extrapolationMode, DirectorWrapMode::Loop);
    auto* spine = hero.getComponent<SkeletonGraphic>();
    ASSERT_NE(spine->AnimationState().GetCurrent(0), nullptr);
    EXPECT_EQ(spine->AnimationState().GetCurrent(0)->animation, "spin");
    auto* v = fx.transform().find("cam")->gameObject().getComponent<VirtualCamera>();
    EXPECT_EQ(v->priority, 12);
    EXPECT_EQ(v->follow.get(), &fx.transform().find("group")->gameObject().transform());
    auto* g = fx.transform().find("group")->gameObject().getComponent<TargetGroup>();
    ASSERT_EQ(g->m_Targets.size(), 1u);
    EXPECT_EQ(g->m_Targets[0].target.get(), &hero.transform());
    EXPECT_FLOAT_EQ(g->m_Targets[0].weight, 2.f);
}

// A clip's events, written on a state that plays it, in time order; a second
// state playing the clip shares them.
TEST_F(MediaReaders, AStateCarriesItsClipsEventsInTimeOrder) {
    auto c = std::dynamic_pointer_cast<AnimatorController>(must(AnimatorController::kindValue(), R"({"layers": [{"states": [
        {"name": "open", "clip": "popup", "length": 0.5,
         "events": [{"time": 0.5, "function": "EventClosePopUp"}, {"time": 0.1, "function": "EventDone"}]},
        {"name": "again", "clip": "popup"}]}]})"));
    ASSERT_TRUE(c);
    const auto* events = c->eventsOf("popup");
    ASSERT_NE(events, nullptr);
    ASSERT_EQ(events->size(), 2u);
    // Written as 0.5 and then 0.1, the events come out with EventDone at 0.1 first.
    EXPECT_EQ((*events)[0].functionName, "EventDone");
    EXPECT_FLOAT_EQ((*events)[0].time, 0.1f);
    EXPECT_EQ((*events)[1].functionName, "EventClosePopUp");
    // The second state writes no events of its own. The same pointer comes back because the list
    // is kept by clip name, and both states play popup.
    EXPECT_EQ(c->eventsOf(c->layers[0].states[1].clip), events);
}

// A skeleton's animations carry their named events in time order; its skins
// are listed by name.
TEST_F(MediaReaders, SkeletonDataCarriesNamedEventsAndSkins) {
    auto d = std::dynamic_pointer_cast<SkeletonData>(must(SkeletonData::kindValue(), R"({"animations": [
        {"name": "Bua dap", "duration": 0.6, "events": [{"name": "dust", "time": 0.4}, {"name": "hit", "time": 0.3}]},
        {"name": "idle", "duration": 1}], "skins": ["default", "knight"]})"));
    ASSERT_TRUE(d);
    const auto* events = d->EventsOf("Bua dap");
    ASSERT_NE(events, nullptr);
    ASSERT_EQ(events->size(), 2u);
    // dust is written first at 0.4 and hit second at 0.3, so the sort swaps them.
    EXPECT_EQ((*events)[0].name, "hit");
    EXPECT_FLOAT_EQ((*events)[1].time, 0.4f);
    // An animation without events gives null and not an empty list.
    EXPECT_EQ(d->EventsOf("idle"), nullptr);
    EXPECT_TRUE(d->HasSkin("knight"));
    EXPECT_FALSE(d->HasSkin("ranger"));
}

// Forms that cannot be read fail with the reason.
TEST_F(MediaReaders, BadFormsFailWithTheirReason) {
    // reason is a part of the expected error text, not the whole of it, so what the decoder puts
    // around it may change freely.
    struct Row {
        const char* kindName;
        const char* text;
        const char* reason;
    } rows[] = {
        {"AnimatorController", R"({"layers": [{"states": [{"name": "a", "transitions": [{"to": "b"}]}]}]})",
         "no state b"},
        {"AnimatorController", R"({"layers": [{"states": [{"name": "a", "behaviours": [{"type": "Nope"}]}]}]})",
         "Nope"},
        {"AnimatorController", R"([1])", "not a JSON object"},
        {"TimelineAsset", R"({"tracks": [{"name": "t", "type": "Sky"}]})", "no timeline track type"},
        {"TimelineAsset", R"({"tracks": [{"name": "t", "clips": [{"duration": -1}]}]})", "below 0"},
        {"SkeletonData", R"({"animations": [{"duration": 1}]})", "no name"},
        {"SkeletonData", R"({"animations": [{"name": "a", "events": [{"time": 1}]}]})", "an event of animation a has no name"},
        {"SkeletonData", R"({"animations": [{"name": "a", "events": [{"name": "e", "time": -1}]}]})", "no time of 0"},
        {"SkeletonData", R"({"animations": [], "skins": [3]})", "a skin is not a name"},
        {"AnimatorController", R"({"layers": [{"states": [{"name": "a", "events": [{"function": "F"}]}]}]})",
         "has events but no clip"},
        {"AnimatorController",
         R"({"layers": [{"states": [{"name": "a", "clip": "c", "events": [{"time": -1, "function": "F"}]}]}]})",
         "no time of 0 or more"},
        {"AnimatorController", R"({"layers": [{"states": [{"name": "a", "clip": "c", "events": [{"time": 1}]}]}]})",
         "an event of clip c has no function"},
        {"AnimatorController", R"({"layers": [{"states": [{"name": "a", "clip": "c", "events": [{"function": "F"}]},
                                                          {"name": "b", "clip": "c", "events": [{"function": "G"}]}]}]})",
         "given twice"},
    };
    // Both the null result and the reason are checked, so a text that fails on some other ground
    // does not pass. In the row for events given twice the events have no time, which is no error
    // in itself; the second list for clip c is what is refused.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        std::string error;
        EXPECT_EQ(decode(assetKindFromName(r.kindName), r.text, error), nullptr);
        EXPECT_NE(error.find(r.reason), std::string::npos) << error;
    }
    std::string error;
    // The address T was never put into assets, so the resolver answers null, and the template as a
    // whole is expected to fail.
    EXPECT_EQ(decode(AssetKind::ObjectTemplate,
                     R"({"name": "d", "components": [{"type": "PlayableDirector", "playableAsset": "T",
                         "bindings": {"nothing": ""}}]})",
                     error),
              nullptr);
}

} // namespace
} // namespace zq
