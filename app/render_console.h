#pragma once
#include "platform/engine/component.h"

#include <cstdint>
#include <map>
#include <string>

namespace zq {
struct CameraRecord;
class FogOfWar;
}

namespace zq::app {

// Writes what the renderer's features did, a line when it changes: per
// camera (the main camera as "Main", the others by name) the feature passes of the last frame (instanced passes with their
// draws and instances) and the balance of temporary targets its passes took
// and gave back,
// "render: Main: DrawInstance 4 draws, 1,200 instances; FogOfWar; pool 0",
// and the land fog's open areas as its mask holds them (and the selected
// one), "fog: open 3 7 18 19 20 21". A camera is not written until its
// feature passes drew or copied something.
class RenderConsole : public Component {
public:
    const char* typeName() const override { return "RenderConsole"; }
    void update() override;

    static std::string cameraLine(const CameraRecord& camera);
    // Empty without a fog whose mask keeps texels and a texture library.
    static std::string fogLine(FogOfWar& fog);

private:
    std::int64_t frame_ = -1;
    std::map<std::string, std::string> cameras_;
    std::string fog_;
};

} // namespace zq::app
