#include "core/main/zq_res_template_source.h"

#include "platform/engine/game_object.h"
#include "resources/assets/zq_res_mgr.h"

namespace zq {

void ZqResTemplateSource::LoadPrefabAsync(int resType, const std::string& name, PathCallback notReady,
                                          Done done, PathCallback fail, bool async) {
    ZqResMgr* mgr = mgr_.get();
    if (!mgr) {
        if (fail) fail(name);
        if (done) done(nullptr);
        return;
    }
    // The manager reports a failure through its own callback only; the
    // window manager still needs the load's end (its waiting window goes).
    mgr->LoadPrefabAsync(
        resType, name, notReady ? ZqResMgr::TextCallback(notReady) : ZqResMgr::TextCallback(),
        [done](const std::shared_ptr<GameObject>& tmpl) {
            if (done) done(tmpl.get());
        },
        [fail, done](const std::string& path) {
            if (fail) fail(path);
            if (done) done(nullptr);
        },
        async);
}

void ZqResTemplateSource::Unload(int resType, const std::string& name) {
    if (ZqResMgr* mgr = mgr_.get()) mgr->Unload(resType, name);
}

void ZqResTemplateSource::UnloadAtlasByUI(const std::string& name) {
    if (ZqResMgr* mgr = mgr_.get()) mgr->UnloadAtlasByUI(name);
}

} // namespace zq
