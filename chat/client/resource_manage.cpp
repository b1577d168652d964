#include "chat/client/resource_manage.h"

#include "chat/client/default_resource_exector.h"

#include <cctype>
#include <mutex>

namespace zq::parlo {

namespace {
struct Holder {
    std::mutex mu;
    std::shared_ptr<ResourceCommandExector> exector = std::make_shared<DefaultResourceExector>();
    std::shared_ptr<ResourceCommandExector> defaultExector = std::make_shared<DefaultResourceExector>();
};
Holder& holder() {
    static Holder h;
    return h;
}
bool refuse(const std::string& name, const ResourceCommandExector::OnFailed& f) {
    if (ResourceManage::IsSafeResourceName(name)) return false;
    if (f) f("bad resource name");
    return true;
}
} // namespace

bool ResourceManage::IsSafeResourceName(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_' || c == '-')) return false;
    return true;
}

std::shared_ptr<ResourceCommandExector> ResourceManage::GetExector() {
    std::lock_guard lk(holder().mu);
    return holder().exector;
}

std::shared_ptr<ResourceCommandExector> ResourceManage::DefaultExector() {
    std::lock_guard lk(holder().mu);
    return holder().defaultExector;
}

void ResourceManage::SetExector(std::shared_ptr<ResourceCommandExector> e) {
    if (!e) return;
    std::lock_guard lk(holder().mu);
    holder().exector = std::move(e);
}

void ResourceManage::Reset() {
    std::lock_guard lk(holder().mu);
    holder().exector = std::make_shared<DefaultResourceExector>();
}

ChatAssetPtr ResourceManage::GetResource(const std::string& resName, ChatAssetType type, bool useDefault) {
    auto a = (useDefault ? DefaultExector() : GetExector())->GetResourceSync(resName, type);
    return a && a->type == type ? a : nullptr;
}

void ResourceManage::GetResourceAsync(const std::string& resName, ChatAssetType type,
                                      ResourceCommandExector::OnSuccess s, ResourceCommandExector::OnFailed f,
                                      bool useDefault) {
    (useDefault ? DefaultExector() : GetExector())
        ->GetResourceAsync(
            resName, type, [s, type](ChatAssetPtr a) { s(a && a->type == type ? a : nullptr); }, f);
}

void ResourceManage::GetAvatarAsync(const std::string& n, ResourceCommandExector::OnSuccess s,
                                    ResourceCommandExector::OnFailed f) {
    if (!refuse(n, f)) GetExector()->GetAvatarAsync(n, s, f);
}

void ResourceManage::GetEmojiAsync(int i, const std::string& n, ResourceCommandExector::OnSuccess s,
                                   ResourceCommandExector::OnFailed f) {
    if (!refuse(n, f)) GetExector()->GetEmojiAsync(i, n, s, f);
}

void ResourceManage::GetGuildIconAsync(const std::string& n, ResourceCommandExector::OnSuccess s,
                                       ResourceCommandExector::OnFailed f) {
    if (!refuse(n, f)) GetExector()->GetGuildIconAsync(n, s, f);
}

void ResourceManage::GetEmojiAtlasAsync(const std::string& n, ResourceCommandExector::OnSuccess s,
                                        ResourceCommandExector::OnFailed f) {
    if (!refuse(n, f)) GetExector()->GetEmojiAtlasAsync(n, s, f);
}

} // namespace zq::parlo
