#pragma once
#include "platform/engine/math.h"

namespace zq {

// The holder of the battle presentation's small interfaces.
struct RenderAppInterface {
    // Something an update scheduler ticks. dt is the tick's step; the second
    // argument the real time since the agent was added or last reset.
    class IUpdateAgent {
    public:
        virtual ~IUpdateAgent() = default;
        virtual void OnUpdate(float dt, float timeSinceUpdate) = 0;
    };

    // A battle unit as the game systems hold it: something they may remove.
    class ISceneUnit {
    public:
        virtual ~ISceneUnit() = default;
        virtual void Destroy(float delay) = 0;
    };

    // A unit with a pose: its world position and its facing (degrees about
    // the vertical axis).
    class ISceneObject {
    public:
        virtual ~ISceneObject() = default;
        virtual Vector3 pos3d() const = 0;
        virtual void setPos3d(Vector3 position) = 0;
        virtual float normal() const = 0;
        virtual void setNormal(float degrees) = 0;
    };
};

using IUpdateAgent = RenderAppInterface::IUpdateAgent;

} // namespace zq
