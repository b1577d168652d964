#pragma once
#include "platform/engine/asset.h"
#include "platform/engine/component.h"
#include "platform/engine/player_loop.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class Animator;
class GameTime;

// What a state is doing, as a state's behaviours and the scripts see it.
struct AnimatorStateInfo {
    int fullPathHash = 0;  // hash of "<layer name>.<state name>"
    int shortNameHash = 0; // hash of the state's name
    float normalizedTime = 0; // time in the state / length; grows past 1 unless it loops
    float length = 0;
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view name) const;
};

// A behaviour on a state of a controller. Each animator works on its own
// copies (clone()), made when the controller is set, so that per-object
// fields do not leak between objects sharing a controller.
// One clip a layer shows and its blend weight.
struct AnimatorClipInfo {
    std::string clip;
    float weight = 1;
};

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual std::shared_ptr<StateMachineBehaviour> clone() const = 0;
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
};

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

// One condition of a transition: a Bool or Trigger tested with If/IfNot, a
// Float or Int compared with threshold.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

// A transition out of a state (or out of any state when its owner is the
// layer's anyState list): taken when every condition holds and, with
// hasExitTime, once the state's normalized time reaches exitTime. A
// transition without conditions and without exit time is never taken.
// Triggers its conditions use are consumed when it is taken. The destination
// is entered at once and fades in over duration seconds (see Animator).
struct AnimatorStateTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
};

// An event a clip raises at a time in seconds: the animator's object runs
// the operation of that name (sendMessage).
struct AnimationEvent {
    float time = 0;
    std::string functionName;
};

struct AnimatorControllerState {
    std::string name;
    std::string clip;  // the motion's name; empty for an empty state
    float length = 1;  // seconds of the clip at speed 1
    bool loop = false;
    float speed = 1;
    std::vector<AnimatorStateTransition> transitions;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
};

struct AnimatorControllerLayer {
    std::string name = "Base Layer";
    std::string defaultState; // the first state when empty
    std::vector<AnimatorControllerState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
    const AnimatorControllerState* find(std::string_view state) const;
};

// A controller asset: parameters and layers of states (content kind
// "AnimatorController", docs/CONTENT.md).
class AnimatorController : public Asset {
public:
    static AssetKind kindValue();
    AssetKind kind() const override { return kindValue(); }

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    // The events of the clips the states play, by clip name, each list in
    // time order (the stand-in has no clip assets to carry them). A state's
    // event fires once as its time passes it, again on every lap of a loop.
    std::map<std::string, std::vector<AnimationEvent>, std::less<>> clipEvents;
    const std::vector<AnimationEvent>* eventsOf(std::string_view clip) const;
    // Every clip the states play, once each, in state order.
    std::vector<std::string> animationClips() const;
};

// One change of state, as it would show on a device.
struct AnimatorStateChange {
    int layer = 0;
    std::string from; // empty for the first state
    std::string to;
    std::string reason; // "default", "Play", "transition", "CrossFade <seconds>", "CrossFadeInFixedTime"
    float fade = 0;     // seconds the change fades over; 0: at once
};

// A layer's fade in progress: from which state, over how long, how far.
struct AnimatorTransitionInfo {
    std::string from;
    float fromNormalizedTime = 0; // where the state faded from has got to
    float duration = 0;           // seconds
    float normalizedTime = 0;     // 0 at the change, 1 at its end
};

// The engine's animator: a controller's state machine per layer, stepped in
// the player loop's update phase after the components' updates, by game time
// × speed × the state's speed. Nothing is posed; state changes are recorded.
// A change with a fade (a cross-fade, a transition with a duration) makes the
// new state the layer's current one at once, with its enter callbacks, while
// the state it left goes on playing beside it until the fade ends: the
// layer's clips show both, weighted by how far the fade has come. A change
// during a fade fades from the state then current; Play ends any fade.
class Animator : public Component {
public:
    static constexpr Phase kTickPhase = Phase::Update;
    static constexpr const char* kTickName = "media: animators";

    Animator() = default;
    Animator(const Animator& o);
    const char* typeName() const override { return "Animator"; }

    // The hash the engine names states and parameters by: CRC-32 (IEEE, the
    // zlib polynomial) of the UTF-8 name, read as a signed 32-bit number.
    static int StringToHash(std::string_view name);

    void setController(std::shared_ptr<AnimatorController> c);
    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }

    float speed = 1;
    // Whether the root's motion would be taken from the clips; nothing is
    // posed in the stand-in, so it is only kept.
    bool applyRootMotion = false;

    void SetFloat(std::string_view name, float v) { setFloat(StringToHash(name), v); }
    void SetInteger(std::string_view name, int v) { setInt(StringToHash(name), v); }
    void SetBool(std::string_view name, bool v) { setBool(StringToHash(name), v); }
    void SetTrigger(std::string_view name) { setBool(StringToHash(name), true); }
    void ResetTrigger(std::string_view name) { setBool(StringToHash(name), false); }
    void setFloat(int hash, float v);
    void setInt(int hash, int v);
    void setBool(int hash, bool v);
    float GetFloat(std::string_view name) const { return getFloat(StringToHash(name)); }
    int GetInteger(std::string_view name) const { return getInt(StringToHash(name)); }
    bool GetBool(std::string_view name) const { return getBool(StringToHash(name)); }
    float getFloat(int hash) const;
    int getInt(int hash) const;
    bool getBool(int hash) const;
    bool HasParameter(int hash) const { return params_.count(hash) != 0; }

    // Switches the layer (every layer when layer < 0) to the state of that
    // name (short or "<layer>.<state>"), from normalizedTime; hash 0 restarts
    // the current state. A name no layer has changes nothing and warns.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    void Play(int stateHash, int layer = -1, float normalizedTime = 0);
    // Fades to the state from its start over normalizedTransitionDuration ×
    // the length of the state it leaves; the change's reason is
    // "CrossFade <normalizedTransitionDuration>".
    void CrossFade(std::string_view state, float normalizedTransitionDuration, int layer = -1);
    // Fades the layer (every layer when layer < 0) to the state in
    // fixedDuration seconds, the state starting at normalizedTime; the
    // change's reason is "CrossFadeInFixedTime".
    void CrossFadeInFixedTime(std::string_view state, float fixedDuration, int layer = -1, float normalizedTime = 0);
    // The clips the layer shows: its state's clip, and during a fade the clip
    // of the state it fades from after it, weighted by the fade (the two
    // weights sum to 1); none for an empty state or a layer it does not have.
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // The layer's fade; empty (duration 0) when it is not fading.
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }
    // The state's name on that layer, empty when none.
    std::string currentStateName(int layer) const;

    const std::vector<AnimatorStateChange>& stateChanges() const { return changes_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    // One step of the state machines by the frame's game time.
    void tick(const GameTime& time);
    void Update(float dt);

private:
    struct Param {
        AnimatorControllerParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerRun {
        const AnimatorControllerState* state = nullptr;
        int stateIndex = -1;
        float time = 0;
        bool entered = false; // OnStateEnter ran for the current state
        // The fade in progress: the state left, its time, and the fade's
        // length and progress in seconds; no state when not fading.
        const AnimatorControllerState* fadeFrom = nullptr;
        float fadeFromTime = 0;
        float fadeDuration = 0;
        float fadeElapsed = 0;
        std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>> behaviours; // per state
    };
    void rebuild();
    // fade: seconds; fadeOfSource: instead, that share of the left state's length.
    void enter(int layer, const AnimatorControllerState* s, float normalizedTime, const std::string& reason,
               float fade = 0, float fadeOfSource = 0);
    void switchTo(int stateHash, int layer, float normalizedTime, const std::string& reason, float fade = 0,
                  float fadeOfSource = 0);
    AnimatorStateInfo info(int layer) const;
    bool conditionsHold(const AnimatorStateTransition& t, float normalizedTime) const;
    void consumeTriggers(const AnimatorStateTransition& t);
    // Sends the state's events in [from, to) (and from the start up to
    // wrappedTo after a lap); false once a receiver changed the layer's
    // state or the controller, or took the animator away.
    bool raiseEvents(int layer, const std::vector<AnimationEvent>& events, float from, float to,
                     float wrappedTo);
    std::vector<std::shared_ptr<StateMachineBehaviour>>* behavioursOf(int layer);

    std::shared_ptr<AnimatorController> controller_;
    std::map<int, Param> params_;
    std::vector<LayerRun> layers_;
    std::vector<AnimatorStateChange> changes_;
};

} // namespace zq
