#pragma once
#include "battle/objects/battle_structs.h"
#include "battle/objects/render_app_interface.h"
#include "platform/base/value.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

#include <string>

namespace zq {


// What every battle unit is to the scene manager: an id, a configuration id
// and a scene object, and the operations an update record may ask for. The
// base does nothing with them but forget its object; the kinds of unit
// decide what each means. Main thread only.
class SceneUnit : public RenderAppInterface::ISceneUnit {
public:
    ~SceneUnit() override = default;

    int guid = 0;
    // A character's hero id; a skill unit's effect row id.
    int _cfgId = 0;
    // The play speed of a character's skill and attack animations.
    float speed = 1;
    // A skill unit's effect resource, named in its error lines.
    std::string tempAssetName;

    virtual GameObject* gameObject() const { return gameObject_.get(); }
    virtual Transform* transform() const { return transform_.get(); }
    // Both read and set the scene object's own active flag.
    virtual bool active() const;
    virtual void setActive(bool on);
    virtual bool visible() const { return active(); }
    virtual void setVisible(bool on) { setActive(on); }
    // The scene object exists and is not destroyed.
    virtual bool isValid() const;

    void Destroy(float delay) override;
    virtual void Reset() {}
    virtual void OnUpdate(float /*dt*/) {}
    // The base understands Animation records only. data is the record's one
    // value (a boxed record struct, a number, a boxed float list or nil);
    // data of the wrong kind is a std::invalid_argument.
    virtual void UpdateObjectType(const UpdateBattleObjectStruct& record, const Value& data);
    virtual void PlayAnimation(const std::string& /*animName*/, float /*exitTime*/) {}
    virtual void PauseAnimation() {}
    virtual void ResumeAnimation() {}
    virtual void SetHighlight(bool /*show*/) {}
    virtual void SetPlaySpeed(float /*speed*/) {}
    virtual void SetScale(float /*sX*/, float /*sZ*/) {}
    virtual void SetSubObjActive(int /*modelId*/, bool /*isActive*/) {}

protected:
    SceneUnit() = default;
    void attach(GameObject* object);
    // The animation record's work, shared with the dispatch of the movable units.
    void applyAnimation(const UpdateBattleObjectStruct& record, const Value& data);

    Ref<GameObject> gameObject_;
    Ref<Transform> transform_;
};

} // namespace zq
