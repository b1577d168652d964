#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zq::app {

// zq_pinpull's command line.
struct PinpullOptions {
    int level = 0;            // the level played straight away, 1-based; 0: the menu first
    std::uint32_t seed = 1;   // the engine's randomness
    double fixedStep = 0.02;  // seconds a frame
    long long frames = 3000;  // stop after this many frames at most
    std::string input;        // a "zq-input 1" script, or none
    std::string persistentDir;
    double battleEnd = -1;    // seconds the host's battle lasts; below 0: no host answers
    bool help = false;
};

// Throws std::invalid_argument with the reason for a bad argument.
PinpullOptions parsePinpullOptions(const std::vector<std::string>& args);
std::string pinpullUsage();

} // namespace zq::app
