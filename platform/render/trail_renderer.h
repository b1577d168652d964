#pragma once
#include "platform/engine/math.h"
#include "platform/engine/player_loop.h"
#include "platform/render/renderer.h"

#include <vector>

namespace zq {

class GameTime;

// Draws a ribbon along the path its object moved. The stand-in keeps that
// path, which tests read: after the late updates, while emitting, a point is
// added where the object is once it moved minVertexDistance from the last
// one, and each point goes once it is older than `time` seconds of game time.
class TrailRenderer : public Renderer {
public:
    static constexpr Phase kTickPhase = Phase::LateUpdate;
    static constexpr const char* kTickName = "render: trails";
    TrailRenderer() = default;
    // A copy takes the settings; its path starts empty.
    TrailRenderer(const TrailRenderer& o);
    const char* typeName() const override { return "TrailRenderer"; }

    float time = 5;
    float minVertexDistance = 0.1f;
    bool emitting = true;

    // Drops the whole path; the ribbon starts again from where the object is.
    void Clear();
    int positionCount() const { return static_cast<int>(points_.size()); }
    // The i-th point from the oldest; the origin outside the path.
    Vector3 GetPosition(int i) const;
    // How many times the path was cleared, for tests that count clears.
    int clears() const { return clears_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void tick(const GameTime& time);

private:
    struct Point {
        Vector3 at;
        double born;
    };
    std::vector<Point> points_;
    int clears_ = 0;
};

} // namespace zq
