#pragma once
#include "platform/engine/math.h"

#include <string>
#include <string_view>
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

// A request to render at another resolution, as made.
struct ResolutionRequest {
    int width = 0;
    int height = 0;
    bool fullScreen = true;
    bool operator==(const ResolutionRequest&) const = default;
};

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
    // The current display mode's refresh rate in Hz.
    int refreshRate = 60;
    // The display's own resolution, whatever the rendering resolution is.
    int nativeWidth = 1080;
    int nativeHeight = 1920;
    // The height in screen pixels that the on-screen keyboard covers (0 while
    // it is hidden), as an iPhone would report it.
    float keyboardAreaHeight = 0;
    bool fullScreen = true;
    // Every SetResolution, in order.
    std::vector<ResolutionRequest> resolutionRequests;

    // Renders at width x height from now on: the screen and its safe area
    // scale with it; the display's native size stays. Sizes below 1 are
    // recorded and refused.
    void SetResolution(int w, int h, bool full);
};

// One finger on the screen in this frame; began is true in the frame it touched down.
struct TouchInfo {
    int fingerId = 0;
    Vector2 position; // screen pixels, origin at the lower left
    bool began = false;
};


// How the device reaches the internet.
enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
    // Reachable some other way (a wired or tethered link the system reports
    // under neither name).
    ReachableOther = 3,
};

// What the device reports about itself; set from the package's settings file
// ("Settings/device_settings.json", see applyDeviceSettingsJson) and by tests.
struct DeviceSettings {
    std::string deviceModel = "ZQ Desktop Stand-in";
    std::string deviceName = "zq-desktop";
    std::string operatingSystem = "Linux 6.1";
    // Megabytes, as the engine reports them.
    int systemMemorySize = 8192;
    int processorCount = 8;
    // MHz.
    int processorFrequency = 2400;
    std::string graphicsDeviceName = "ZQ Stand-in GPU";
    // The graphics interface in use ("OpenGLES3", "Vulkan", ...).
    std::string graphicsDeviceType = "Vulkan";
    int graphicsMemorySize = 2048;
    // The shader model the graphics device runs, times ten (50: 5.0).
    int graphicsShaderLevel = 50;
    bool supportsInstancing = true;
    // Render targets of packed 11-11-10 bit float colour.
    bool supportsRGB111110Float = true;
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // Texture formats the graphics device can sample, by engine name
    // ("ASTC_4x4" .. "ASTC_12x12", "ETC2_RGBA8", "RGBA32").
    std::vector<std::string> supportedTextureFormats{"RGBA32",   "ETC2_RGBA8", "ASTC_4x4",   "ASTC_5x5",
                                                     "ASTC_6x6", "ASTC_8x8",   "ASTC_10x10", "ASTC_12x12"};
    // Every format asked about through SupportsTextureFormat, in order.
    std::vector<std::string> textureFormatQueries;
    // The graphics device can stream texture mip levels.
    bool supportsMipStreaming = true;
    // The microphones' names, in the order the device lists them.
    std::vector<std::string> microphoneDevices;
    // A touch device brings up its on-screen keyboard while a text field has
    // the focus; the keyboard then covers this many screen pixels.
    bool touchScreenKeyboard = false;
    int touchScreenKeyboardHeight = 0;

    bool SupportsTextureFormat(const std::string& format);
};

// Applies a JSON object of DeviceSettings' fields by name ("internetReachability"
// by its enumerator name); keys it does not know are ignored. Throws
// std::invalid_argument for text that is not a JSON object or a field of the
// wrong kind.
void applyDeviceSettingsJson(DeviceSettings& device, std::string_view jsonText);

// Texture mip streaming, as the quality settings and the texture class hold
// it on the device: nothing is streamed here, the values are kept for those
// who set and read them.
struct TextureStreamingSettings {
    bool streamingMipmapsActive = false;
    bool streamingMipmapsAddAllCameras = true;
    int streamingMipmapsMaxLevelReduction = 2;
    // Megabytes.
    float streamingMipmapsMemoryBudget = 512;
    // Textures let go of mip levels no camera needs.
    bool streamingTextureDiscardUnusedMips = false;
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
    bool isPaused = false;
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
