#pragma once
#include "core/events/zq_event_handlers.h"
#include "platform/engine/ref.h"
#include "ui/zq_ui_base.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class Button;
class GameObject;
class Image;
class Text;
struct HintInfo;

// What the game's loading screen and the preview's share: the controls found
// by path under the screen's object (a missing control leaves its part
// silent), the handlers registered with the bus in one list and taken back
// together, the progress, hint and storage events they both show the same
// way, and the buttons they both have (reconnect, the update dialog, the
// support pages through the URL policy, quit).
class ZqUILoadingViewBase : public ZqUIBase {
public:
    enum class UpdateType { RESOURCE_UPDATE = 0, APP_UPDATE = 1 };
    UpdateType updateType = UpdateType::RESOURCE_UPDATE;

    // The size text of a byte count and the percentage text of a fraction.
    static std::string SizeText(std::int64_t bytes);
    static std::string PercentText(float fraction);
    // The (done, total) pair of a download progress event: the chain's boxed
    // list of 64-bit counts or the scripts' list of boxed values.
    static bool CountsOf(const Value& v, std::int64_t& done, std::int64_t& total);
    // done / total; a total of 0 or less (nothing to fetch) is no progress.
    static float FractionOf(std::int64_t done, std::int64_t total);
    static void ReplaceAll(std::string& s, std::string_view what, const std::string& with);

    // What the screen shows, read back from its controls (the consoles and tests).
    std::string hintText() const;
    std::string subHintText() const;
    std::string percentText() const;
    bool percentShown() const;
    float barValue() const;
    bool panelShown(std::string_view path) const;
    std::string textAt(std::string_view path) const;
    Button* buttonAt(std::string_view path) const;

protected:
    static constexpr const char* kNetworkPanel = "NetworkPanel";
    static constexpr const char* kUpdatePanel = "UpdatePanel";

    // The bar, the hint, the sub hint and the percentage under "MainPanel".
    void FindProgressControls();
    // Handlers in registration order; RegisterHandlers hands them all to the bus.
    template <class T>
    void OnNone(std::int32_t id, void (T::*f)()) {
        handlers_.push_back({id, EventNoneHandler::of(static_cast<T*>(this), f), {}, {}, {}});
    }
    template <class T>
    void OnInt(std::int32_t id, void (T::*f)(std::int32_t)) {
        handlers_.push_back({id, {}, EventIntHandler::of(static_cast<T*>(this), f), {}, {}});
    }
    template <class T>
    void OnFloat(std::int32_t id, void (T::*f)(float)) {
        handlers_.push_back({id, {}, {}, EventFloatHandler::of(static_cast<T*>(this), f), {}});
    }
    template <class T>
    void OnObject(std::int32_t id, void (T::*f)(const Value&)) {
        handlers_.push_back({id, {}, {}, {}, EventObjectHandler::of(static_cast<T*>(this), f)});
    }
    // The handlers both screens have, in the chain's order of the events.
    void OnSharedProgressEvents();
    void RegisterHandlers();
    void UnregisterHandlers();

    // The shared handlers. The download hints are the screen's controller's.
    virtual const HintInfo& DownloadHints() const = 0;
    void LoadingStart_Handler();
    void ResourceDecompressStart_Handler(std::int32_t count);
    void ResourceDecompressZip_Handler() {}
    void ResourceDecompressDone_Handler() {}
    void ResourceStartDownLoad_Handler(std::int32_t total);
    void ResourceDownLoadFile_Handler(const Value& v);
    void ResourceCurrentDownLoadFile_Handler(const Value& v);
    void ResourceDownloadDone_Handler();
    void ResourceInitDone_Handler();
    void SpaceNotEnough_Handler(std::int32_t megabytes);
    void UpdateLoadingHint_Handler(const Value& v);
    void UpdateLoadingProgressText_Handler(const Value& v);
    void UpdateLoadingProgress_Handler(float value);
    void UpdateLoadingSubHint_Handler(const Value& v);

    // The shared buttons.
    void ReconnectAndHideNetworkPanel();
    // APP_UPDATE: 1151; RESOURCE_UPDATE: hides the dialog and sends 1150 with
    // the game's update controller's total.
    void StartUpdateOfType();
    void OpenUrl(const std::string& url);
    void QuitGame();

    GameObject* at(std::string_view path) const;
    void SetText(std::string_view path, const std::string& text);
    void Show(std::string_view path, bool on);
    template <class T>
    void Bind(std::string_view path, void (T::*fn)()) {
        BindAction(path, [self = static_cast<T*>(this), fn] { (self->*fn)(); });
    }
    void BindAction(std::string_view path, std::function<void()> action);
    void SetProgress(float p);
    // A name for the screen's own lines.
    virtual const char* ScreenName() const = 0;

    Ref<Image> progress_;
    Ref<Text> hint_, subHint_, percent_;

private:
    struct Registered {
        std::int32_t id;
        EventNoneHandler none;
        EventIntHandler integer;
        EventFloatHandler number;
        EventObjectHandler object;
    };
    std::vector<Registered> handlers_;
};

} // namespace zq
