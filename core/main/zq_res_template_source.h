#pragma once
#include "platform/engine/ref.h"
#include "ui/ui_template_source.h"

namespace zq {

class ZqResMgr;

// The window manager's templates from the asset facade: prefab loads by
// resource type and name, and the releases. Without a live resource manager
// every load fails with the name.
class ZqResTemplateSource : public UITemplateSource {
public:
    explicit ZqResTemplateSource(ZqResMgr* mgr) : mgr_(mgr) {}

    void LoadPrefabAsync(int resType, const std::string& name, PathCallback notReady, Done done,
                         PathCallback fail, bool async) override;
    void Unload(int resType, const std::string& name) override;
    void UnloadAtlasByUI(const std::string& name) override;

private:
    Ref<ZqResMgr> mgr_;
};

} // namespace zq
