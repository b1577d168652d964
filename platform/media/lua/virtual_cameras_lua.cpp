/*
 * Registers the virtual camera classes with a Lua state, so scripts reach their members by name.
 * Each builder chain names a class, gives it Component as its base and adds members, through a
 * member pointer where one will do and through a lambda where the value has to be converted or
 * sits deeper.
 */
#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "platform/media/lua/media_lua_classes.h"
#include "platform/media/virtual_camera.h"

namespace zq {

void bindVirtualCamerasLua(lua::LuaState& state) {
    using namespace lua;
    // Follow and LookAt are kept as Ref<Transform>, so the getter hands out the raw pointer and
    // the setter wraps it again. The lens values need lambdas because a member pointer cannot name
    // a field of a nested struct.
    ClassBuilder<VirtualCamera>(state, "VirtualCamera")
        .base<Component>()
        .field<&VirtualCamera::priority>("Priority")
        .property("Follow", [](VirtualCamera& v) { return v.follow.get(); },
                  [](VirtualCamera& v, Transform* t) { v.follow = Ref<Transform>(t); })
        .property("LookAt", [](VirtualCamera& v) { return v.lookAt.get(); },
                  [](VirtualCamera& v, Transform* t) { v.lookAt = Ref<Transform>(t); })
        .property(
            "FieldOfView", [](VirtualCamera& v) { return v.lens.fieldOfView; },
            [](VirtualCamera& v, float f) { v.lens.fieldOfView = f; })
        .property(
            "OrthographicSize", [](VirtualCamera& v) { return v.lens.orthographicSize; },
            [](VirtualCamera& v, float f) { v.lens.orthographicSize = f; });
    ClassBuilder<CameraBrain>(state, "CameraBrain")
        .base<Component>()
        .property<&CameraBrain::ActiveVirtualCamera>("ActiveVirtualCamera")
        .method<&CameraBrain::ManualUpdate>("ManualUpdate");
    ClassBuilder<TargetGroup>(state, "TargetGroup")
        .base<Component>()
        .method<&TargetGroup::AddMember>("AddMember")
        .method<&TargetGroup::RemoveMember>("RemoveMember")
        .method<&TargetGroup::FindMember>("FindMember")
        .property<&TargetGroup::IsEmpty>("IsEmpty")
        .property<&TargetGroup::Radius>("Radius")
        .property("memberCount", [](TargetGroup& g) { return static_cast<int>(g.m_Targets.size()); });
}

} // namespace zq
