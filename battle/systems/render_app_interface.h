#pragma once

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
};

using IUpdateAgent = RenderAppInterface::IUpdateAgent;

} // namespace zq
