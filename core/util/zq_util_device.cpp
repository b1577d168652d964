/*
 * Answers questions about the device, the network, the client's channel and the screen, and passes
 * on application requests such as quitting. The answers come from the engine's settings,
 * ClientIdIntList and AndroidPlugin, read at the time of the call. The one piece of state kept
 * here is the resolution rate source, which SetResolutionRateSource fills and the Android keyboard
 * measurement reads. That measurement asks Java for the visible part of the window and holds the
 * objects it gets in a JavaRefs until it returns.
 */
#include "core/util/client_id_int_list.h"
#include "core/util/zq_util.h"

#include "platform/android/java_object.h"
#include "platform/android/java_stand_in.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/base/process_state.h"
#include "sdk/android_plugin.h"

#include <deque>
#include <mutex>
#include <sstream>

namespace zq {

namespace {

// Releases the bridge's references to the Java objects of one measurement
// when it ends, also when a Java call throws.
class JavaRefs {
public:
    JavaRefs() = default;
    // A copy would dispose the same references a second time from its own destructor.
    JavaRefs(const JavaRefs&) = delete;
    JavaRefs& operator=(const JavaRefs&) = delete;
    ~JavaRefs() {
        // Newest first, so an object goes before the one it was obtained from.
        for (auto it = refs_.rbegin(); it != refs_.rend(); ++it) it->Dispose();
    }
    AndroidJavaObject& keep(AndroidJavaObject o) { return refs_.emplace_back(std::move(o)); }

private:
    std::deque<AndroidJavaObject> refs_; // stable references while it grows
};

// Numbers in the log as the device's runtime prints them: no trailing zeros.
std::string number(double v) {
    // The stream's default format keeps six significant digits: 2400.0 prints as 2400 and 0.75 as
    // 0.75.
    std::ostringstream s;
    s << v;
    return s.str();
}

// Returned by reference, so that the setter, the registered reset and the reader share one slot.
ZqUtil::ResolutionRateSource& resolutionRateSource() {
    static ZqUtil::ResolutionRateSource source = nullptr;
    return source;
}

// Without a source the rate is 1, which leaves Java's pixel heights unscaled.
float resolutionRate() {
    ZqUtil::ResolutionRateSource source = resolutionRateSource();
    return source ? source() : 1.0f;
}

// Takes the keyboard's height as the part of the screen that the window's visible frame leaves
// uncovered. With includeInput the height of the input dialog's window is added. A missing view
// gives 0, while a missing dialog, window or decor view gives the height found so far.
float androidKeyboardHeight(bool includeInput) {
    Engine& engine = Engine::current();
    EngineLog& log = EngineLog::instance();
    JavaRefs refs;
    AndroidJavaClass playerClass(JavaStandIn::kEnginePlayerClass);
    AndroidJavaObject& activity =
        refs.keep(AndroidJavaObject::from(playerClass.GetStatic("currentActivity")));
    AndroidJavaObject& player = refs.keep(activity.GetObject(JavaStandIn::kActivityPlayerField));
    AndroidJavaObject& view = refs.keep(AndroidJavaObject::from(player.Call("getView")));
    if (!view) return 0;

    AndroidJavaObject& rect = refs.keep(AndroidJavaObject::New("android.graphics.Rect"));
    view.Call("getWindowVisibleDisplayFrame", rect);
    const double screenHeight = engine.screen().height;
    const double rectHeight = static_cast<double>(rect.Call("height").asInteger());
    log.info("Parlo: Screen height=" + number(screenHeight) + " rctHeight=" + number(rectHeight));
    const float rate = resolutionRate();
    // The rate brings Java's pixels to the scale of the engine's screen height. With a screen
    // height of 1200, a rate of 0.5 and a visible height of 1500 the result is 1200 - 750 = 450.
    float result = static_cast<float>(screenHeight - rate * rectHeight);
    log.info("Parlo: result=" + number(result) + " rate=" + number(rate));
    rect.Dispose();

    // Below 1 the keyboard counts as closed, and the dialog is not asked for.
    if (includeInput && result >= 1) {
        AndroidJavaObject& dialog = refs.keep(player.GetObject(JavaStandIn::kPlayerInputDialogField));
        if (!dialog) return result;
        AndroidJavaObject& window = refs.keep(AndroidJavaObject::from(dialog.Call("getWindow")));
        if (!window) return result;
        AndroidJavaObject& decor = refs.keep(AndroidJavaObject::from(window.Call("getDecorView")));
        if (!decor) return result;
        log.info("Parlo: decorHeight=");
        const float decorHeight = rate * static_cast<float>(decor.Call("getHeight").asInteger());
        result += decorHeight;
        log.info("Parlo: decorHeight=" + number(decorHeight) + " rate=" + number(rate));
    }
    return result;
}

} // namespace

void ZqUtil::SetResolutionRateSource(ResolutionRateSource source) {
    static std::once_flag once;
    // The reset is registered once, however often the source is replaced.
    std::call_once(once, [] { detail::registerSingletonReset([] { resolutionRateSource() = nullptr; }); });
    resolutionRateSource() = source;
}

bool ZqUtil::IsDomesticHardcoreChannelVersion() {
    return ClientIdIntList::IsHardcoreChannel(ClientIdIntList::Obtained);
}

bool ZqUtil::IsDomesticJointChannelVersion() {
    return ClientIdIntList::IsJointChannel(ClientIdIntList::Obtained);
}

bool ZqUtil::IsDomesticTessaneSubjectVersion() {
    return ClientIdIntList::IsSecondEntityChannel(ClientIdIntList::Obtained);
}

// Code 1, given for an unlisted reachability value, counts as a network too; just NotReachable
// gives false.
bool ZqUtil::HasNetwork() { return GetNetWorkConnectType() != 0; }

std::int32_t ZqUtil::GetNetWorkConnectType() {
    switch (Engine::current().device().internetReachability) {
    case NetworkReachability::NotReachable:
        return 0;
    case NetworkReachability::ReachableViaLocalAreaNetwork:
        return 2;
    case NetworkReachability::ReachableViaCarrierDataNetwork:
        return 3;
    default:
        return 1;
    }
}

ZqUtil::DeviceInfo ZqUtil::GetDeviceInfo() {
    Engine& e = Engine::current();
    const DeviceSettings& d = e.device();
    const ScreenSettings& s = e.screen();
    return {
        {"deviceModel", d.deviceModel},
        {"deviceName", d.deviceName},
        {"operatingSystem", d.operatingSystem},
        {"systemMemorySize", d.systemMemorySize},
        {"processorCount", d.processorCount},
        {"processorFrequency", d.processorFrequency},
        {"graphicsDeviceName", d.graphicsDeviceName},
        {"graphicsDeviceType", d.graphicsDeviceType},
        {"graphicsMemorySize", d.graphicsMemorySize},
        {"screenResolution", std::to_string(s.width) + " x " + std::to_string(s.height) + " @ " +
                                 std::to_string(s.refreshRate) + "Hz"},
    };
}

std::int32_t ZqUtil::GetAndroidSDKVersion() { return AndroidPlugin::GetSDKVersion(); }

// Asks for ASTC_4x4 up to ASTC_12x12 and stops at the first format refused, so true means that all
// six block sizes are supported.
bool ZqUtil::IsSupportASTC() {
    DeviceSettings& d = Engine::current().device();
    for (const char* size : {"4x4", "5x5", "6x6", "8x8", "10x10", "12x12"})
        if (!d.SupportsTextureFormat(std::string("ASTC_") + size)) return false;
    return true;
}

// False at a target of exactly 30 and true at every other value, lower ones included.
bool ZqUtil::GetFrameState() { return Engine::current().application().targetFrameRate != 30; }

// includeInput matters on Android alone. A platform that is neither of the two named gets the
// fixed height 300.
float ZqUtil::GetAndroidOrIOSKeyboardHeight(bool includeInput) {
    const std::string& platform = Engine::current().application().platform;
    if (platform == "Android") return androidKeyboardHeight(includeInput);
    if (platform == "IPhonePlayer") return Engine::current().screen().keyboardAreaHeight;
    return 300;
}

// Adds the address to the application's openedUrls list and does nothing more itself.
void ZqUtil::OpenWebUrl(std::string_view url) {
    Engine::current().application().openedUrls.emplace_back(url);
}

void ZqUtil::QuitApplication() { Engine::current().requestStop(); }

void ZqUtil::KillApplication() { AndroidPlugin::KillApplication(); }

} // namespace zq
