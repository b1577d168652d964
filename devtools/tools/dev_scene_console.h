#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <functional>
#include <string>
#include <vector>

namespace zq {

// A test scene's console of what its tools did, short enough to follow: each
// watch is a subject and a reading of it; "SUBJECT: READING" is written
// when the reading has changed since it was last written and then held for
// settleFrames frames, so a camera easing to rest or a spinning model is
// written once it comes to rest, not on every frame of the way. Checked after
// the late updates.
class DevSceneConsole : public Component {
public:
    using Reading = std::function<std::string()>;
    // A reading that eases towards its goal needs a few frames: its rounded
    // value may still step once after holding for one.
    void Watch(std::string subject, Reading reading, int settleFrames = 1);
    void lateUpdate() override;

    // "(x, y, z)" with one decimal, a negative zero written as 0.0.
    static std::string Format(Vector3 v);
    static std::string Format(float v);

private:
    struct Watched {
        std::string subject;
        Reading read;
        std::string previous;
        std::string written;
        int settleFrames = 1;
        int held = -1; // frames the reading has held; -1 before the first
        bool any = false;
    };
    std::vector<Watched> watches_;
};

} // namespace zq
