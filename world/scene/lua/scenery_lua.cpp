/*
 * Binds five scenery components to Lua under their C++ names. Plain values and callbacks are bound
 * as fields, which scripts read and write in the component directly. Object references and the
 * curve go through properties instead, whose getters and setters convert or copy.
 */
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_delegate.h"
#include "platform/engine/game_object.h"
#include "world/scene/building_repair_ctrl.h"
#include "world/scene/lua/scene_lua_classes.h"
#include "world/scene/sensor_ctrl.h"
#include "world/scene/zq_manor_camera_ctrl.h"
#include "world/scene/zq_map_input_controller.h"
#include "world/scene/zq_obj_mouse_event.h"

namespace zq {

void bindScenery(lua::LuaState& state) {
    using namespace lua;
    using C = ZqMapInputController;
    // The map's callbacks are set together through this one method; no field is bound to read them
    // back.
    ClassBuilder<C>(state, "ZqMapInputController")
        .base<Component>()
        .method<&C::BindMouseAction>("BindMouseAction");

    using E = ZqObjMouseEvent;
    // Start is open to the scripts as well, so they can run it themselves after setting the event
    // fields.
    ClassBuilder<E>(state, "ZqObjMouseEvent")
        .base<Component>()
        .field<&E::Index>("Index")
        .method<&E::Start>("Start")
        .field<&E::Event_OnMouseDown>("Event_OnMouseDown")
        .field<&E::Event_OnMouseDrag>("Event_OnMouseDrag")
        .field<&E::Event_OnMouseEnter>("Event_OnMouseEnter")
        .field<&E::Event_OnMouseExit>("Event_OnMouseExit")
        .field<&E::Event_OnMouseOver>("Event_OnMouseOver")
        .field<&E::Event_OnMouseUp>("Event_OnMouseUp")
        .field<&E::Event_OnMouseUpAsButton>("Event_OnMouseUpAsButton");

    using M = ZqManorCameraCtrl;
    // The curve is copied in both directions: a key added to a curve that a script has read leaves
    // the component's curve alone until the script assigns it back. EvaluateCurve samples the
    // component's own curve, so a script needs no copy just to read a value.
    ClassBuilder<M>(state, "ZqManorCameraCtrl")
        .base<Component>()
        .field<&M::cameraFocusOnTime>("cameraFocusOnTime")
        .field<&M::cameraHoverTime>("cameraHoverTime")
        .field<&M::cameraFocusOffTime>("cameraFocusOffTime")
        .field<&M::buildingNameShowTime>("buildingNameShowTime")
        .field<&M::cameraFocusOnSpeed>("cameraFocusOnSpeed")
        .property(
            "animationCurve", [](M& m) { return m.animationCurve; },
            [](M& m, const AnimationCurve& c) { m.animationCurve = c; })
        .method("EvaluateCurve", [](M& m, float t) { return m.animationCurve.Evaluate(t); });

    using S = SensorCtrl;
    ClassBuilder<S>(state, "SensorCtrl")
        .base<Component>()
        .field<&S::accx>("accx")
        .field<&S::accy>("accy")
        .field<&S::speed>("speed")
        .field<&S::reverseEffect>("reverseEffect")
        .field<&S::maxPosX>("maxPosX");

    using B = BuildingRepairCtrl;
    // The component stores Ref handles while scripts deal in objects, so the getters unwrap and
    // the setters wrap anew. jianzao has to be set before StartJianZao, which otherwise logs an
    // error and returns. repairCallBack is empty again once it has been called, so a script sets
    // it for each run.
    ClassBuilder<B>(state, "BuildingRepairCtrl")
        .base<Component>()
        .method<&B::StartJianZao>("StartJianZao")
        .property(
            "jianzao", [](B& b) { return b.jianzao.get(); },
            [](B& b, GameObject* g) { b.jianzao = Ref<GameObject>(g); })
        .property(
            "fxa", [](B& b) { return b.fxa.get(); }, [](B& b, GameObject* g) { b.fxa = Ref<GameObject>(g); })
        .property(
            "fxb", [](B& b) { return b.fxb.get(); }, [](B& b, GameObject* g) { b.fxb = Ref<GameObject>(g); })
        .field<&B::fxTimeCtr>("fxTimeCtr")
        .field<&B::repairCallBack>("repairCallBack");
}

} // namespace zq
