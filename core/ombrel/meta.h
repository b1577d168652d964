#pragma once
#include <string>
#include <utility>

namespace zq::OmbrelEng {

// Export metadata: the layout format's version and the tool that wrote the layout. Read-only once made.
class Meta {
public:
    Meta(std::string ombrelVersion, std::string app, std::string appVersion)
        : ombrelVersion_(std::move(ombrelVersion)), app_(std::move(app)), appVersion_(std::move(appVersion)) {
    }
    const std::string& OmbrelVersion() const { return ombrelVersion_; }
    const std::string& App() const { return app_; }
    const std::string& AppVersion() const { return appVersion_; }

private:
    std::string ombrelVersion_;
    std::string app_;
    std::string appVersion_;
};

} // namespace zq::OmbrelEng
