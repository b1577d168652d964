#pragma once
#include "platform/engine/component.h"

#include <string>

namespace zq {
struct AudioPlay;
struct FxPoolMove;
} // namespace zq

namespace zq::app {

// Writes what the media stand-ins and the effect pool do while it lives:
// each sound the audio stand-in starts, "media: play <object> <clip> ...",
// and each move of the effect pool, "media: fx pool <name> ...".
class MediaConsole : public Component {
public:
    const char* typeName() const override { return "MediaConsole"; }
    void awake() override;
    void onDestroy() override;

    static std::string playLine(const AudioPlay& p);
    static std::string poolLine(const FxPoolMove& m);
};

} // namespace zq::app
