/*
 * Fetches window templates through the asset manager, by an address made of the folder and the
 * window's name. A load ends in done, with the template's root object or with null, and unloading
 * gives back one hold on the address.
 */
#include "ui/ui_content_template_source.h"

#include "platform/base/log.h"
#include "platform/content/content_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "resources/assets/addressable_asset_manager.h"


namespace zq {

void UIContentTemplateSource::LoadPrefabAsync(int, const std::string& name, PathCallback notReady, Done done,
                                              PathCallback fail, bool async) {
    const std::string address = AddressOf(name);
    // Both callbacks are captured by value because the failure may arrive after this call has
    // returned.
    auto failed = [fail, done](const std::string& path) {
        if (fail) fail(path);
        if (done) done(nullptr);
    };
    // When exactAs yields nothing, done gets null and fail is not called.
    auto ready = [done](const std::shared_ptr<Asset>& a) {
        auto t = exactAs<ObjectTemplate>(a);
        if (done) done(t ? t->root.get() : nullptr);
    };
    if (!content::ContentSystem::current()) {
        EngineLog::instance().error("UIContentTemplateSource: no content system to load " + address);
        failed(address);
        return;
    }
    AddressableAssetManager::LoadReleasingOnFailure(
        address,
        [&](const AddressableAssetManager::TextAction& step) {
            return AddressableAssetManager::LoadAsync(AssetKind::ObjectTemplate, address, notReady, ready, step,
                                                      async);
        },
        failed);
}

void UIContentTemplateSource::Unload(int, const std::string& name) {
    const std::string address = AddressOf(name);
    // With a count of zero, as after a failed load, there is nothing to give back and Release is
    // skipped.
    if (AddressableAssetManager::CountOf(address) > 0) AddressableAssetManager::Release(address);
}

} // namespace zq
