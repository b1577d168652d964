#pragma once
#include "ui/ui_template_source.h"

#include <string>

namespace zq {

// Window templates from the packaged content: the window "<name>" is the
// template at the address "<folder>/<name>", loaded through the asset layer
// as the resource manager loads the game's windows from "UI/<name>", and
// held until the window manager gives it back. For scenes that carry their
// own windows beside them (the preview's test scenes).
class UIContentTemplateSource : public UITemplateSource {
public:
    explicit UIContentTemplateSource(std::string folder) : folder_(std::move(folder)) {}

    const std::string& folder() const { return folder_; }
    std::string AddressOf(const std::string& name) const { return folder_ + "/" + name; }

    // A failed load holds nothing, also when it fails frames later; without
    // a content system it fails at once with one error line.
    void LoadPrefabAsync(int resType, const std::string& name, PathCallback notReady, Done done,
                         PathCallback fail, bool async) override;
    void Unload(int resType, const std::string& name) override;
    void UnloadAtlasByUI(const std::string&) override {}

private:
    std::string folder_;
};

} // namespace zq
