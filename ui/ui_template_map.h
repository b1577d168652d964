#pragma once
#include "ui/ui_template_source.h"

#include <map>
#include <memory>
#include <string>

namespace zq {

// Window templates held in memory by name, delivered at once: for scenes
// whose windows are made in code rather than loaded from the package.
// A name without a template fails its load.
class UITemplateMap : public UITemplateSource {
public:
    std::map<std::string, std::shared_ptr<GameObject>> templates;

    void LoadPrefabAsync(int resType, const std::string& name, PathCallback notReady, Done done,
                         PathCallback fail, bool async) override;
    void Unload(int, const std::string&) override {}
    void UnloadAtlasByUI(const std::string&) override {}
};

} // namespace zq
