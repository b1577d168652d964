#include "chat/client/default_resource_exector.h"

namespace zq::parlo {

namespace {
struct Package {
    std::mutex mu;
    std::map<std::string, ChatAssetPtr> assets;
};
Package& package() {
    static Package p;
    return p;
}
} // namespace

void DefaultResourceExector::AddBuiltIn(const std::string& path, ChatAssetPtr asset) {
    auto& p = package();
    std::lock_guard lk(p.mu);
    p.assets[path] = std::move(asset);
}

void DefaultResourceExector::ClearBuiltIns() {
    auto& p = package();
    std::lock_guard lk(p.mu);
    p.assets.clear();
}

ChatAssetPtr DefaultResourceExector::find(const std::string& path) {
    auto& p = package();
    std::lock_guard lk(p.mu);
    auto it = p.assets.find(path);
    return it == p.assets.end() ? nullptr : it->second;
}

ChatAssetPtr DefaultResourceExector::GetResourceSync(const std::string& resName, ChatAssetType type) {
    return ofType(find(resName), type);
}

void DefaultResourceExector::GetResourceAsync(const std::string& resName, ChatAssetType type,
                                              OnSuccess onSuccess, OnFailed onFailed) {
    auto a = ofType(find(resName), type);
    if (a) onSuccess(a);
    else if (onFailed) onFailed("GetResourceAsync failed: resName= " + resName);
}

void DefaultResourceExector::GetAvatarAsync(const std::string& name, OnSuccess onSuccess, OnFailed) {
    onSuccess(ofType(find("Atlas/AvatarIcon/" + name), ChatAssetType::Sprite));
}

void DefaultResourceExector::GetEmojiAsync(int, const std::string& name, OnSuccess onSuccess,
                                           OnFailed onFailed) {
    auto a = find("Atlas/EmojiBig/" + name);
    if (a) onSuccess(ofType(a, ChatAssetType::Sprite));
    else if (onFailed) onFailed(name);
}

void DefaultResourceExector::GetGuildIconAsync(const std::string& name, OnSuccess onSuccess, OnFailed) {
    onSuccess(ofType(find("Sprites/" + name), ChatAssetType::Sprite));
}

void DefaultResourceExector::GetEmojiAtlasAsync(const std::string& name, OnSuccess onSuccess,
                                                OnFailed onFailed) {
    auto a = find("Atlas/ui30_emoji_" + name);
    if (a) onSuccess(ofType(a, ChatAssetType::SpriteAtlas));
    else if (onFailed) onFailed("GetEmojiAtlasAsync failed: emojiAtlasName= " + name);
}

} // namespace zq::parlo
