#pragma once
#include "platform/engine/math.h"

#include <string>
#include <vector>

namespace zq {

enum class ScreenOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};
const char* orientationName(ScreenOrientation o);

// Screen and display facts; what a device would report, settable by tests.
struct ScreenSettings {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    ScreenOrientation orientation = ScreenOrientation::Portrait;
    // Which orientations automatic rotation may choose.
    bool autorotateToPortrait = true;
    bool autorotateToPortraitUpsideDown = true;
    bool autorotateToLandscapeLeft = true;
    bool autorotateToLandscapeRight = true;
    int sleepTimeout = SystemSetting;
    int width = 1080;
    int height = 1920;
    Rect safeArea{0, 0, 1080, 1920};
    float dpi = 420;
};

// One finger on the screen in this frame; began is true in the frame it touched down.
struct TouchInfo {
    int fingerId = 0;
    Vector2 position; // screen pixels, origin at the lower left
    bool began = false;
};

struct InputSettings {
    bool multiTouchEnabled = true;
    // What the device reports for the current frame; set by the device
    // driver (tests) and read by per-frame checks.
    std::vector<TouchInfo> touches;
    bool mouseButton0Down = false; // the primary button went down in this frame
    Vector2 mousePosition;
};

struct PhysicsSettings {
    bool autoSimulation = true;
};

struct ApplicationSettings {
    // Frames per second the real-time driver aims at; -1 means as fast as it can.
    int targetFrameRate = -1;
    std::string platform = "Linux";
    bool isFocused = true;
    // The device's writable storage and the application package's content folder.
    std::string persistentDataPath;
    std::string streamingAssetsPath;
    // The application's own folder (on Android the package file) and its
    // temporary cache folder.
    std::string dataPath;
    std::string temporaryCachePath;
    // The device's language, as the engine names it ("English", "ChineseSimplified", ...).
    std::string systemLanguage = "English";
    std::string version = "1.0.0";
    std::string identifier = "com.zq.client";
    // Addresses the application asked the platform to open (browser or
    // store), in order; the stand-in opens nothing.
    std::vector<std::string> openedUrls;
    // Times the application asked to end itself; the stand-in keeps running.
    int quitRequests = 0;
};

} // namespace zq
