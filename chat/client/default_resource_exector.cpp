/*
 * Loads chat assets from the built-in resources by path and wraps them as ChatAsset. The public
 * methods differ mainly in the path prefix and asset type they choose and in how they report a
 * miss; the work goes through load for blocking calls and loadAsync for background ones.
 */
#include "chat/client/default_resource_exector.h"

#include "chat/client/get_resource_sync.h"
#include "platform/content/resources.h"

#include <functional>
#include <utility>

namespace zq::parlo {

namespace {

// A null asset stays null, which is how a failed load travels up to the callers.
ChatAssetPtr chatAssetOf(std::shared_ptr<Asset> a) {
    if (!a) return nullptr;
    auto out = std::make_shared<ChatAsset>();
    out->type = chatAssetTypeOf(a->kind());
    out->name = a->name;
    // Moved last, because the type and name above are still read through the pointer.
    out->object = std::move(a);
    return out;
}

// Null when nothing of that kind is there, as the package's reader decodes
// each path as the kind asked for.
ChatAssetPtr load(const std::string& path, ChatAssetType type) {
    // Unknown is turned away before it reaches the engine kind conversion.
    if (type == ChatAssetType::Unknown) return nullptr;
    return chatAssetOf(content::Resources::Load(path, engineAssetKindOf(type)));
}

void loadAsync(const std::string& path, ChatAssetType type, std::function<void(ChatAssetPtr)> done) {
    // On this path done runs at once, inside the call, so callers can't count on the callback
    // always coming later.
    if (type == ChatAssetType::Unknown) {
        done(nullptr);
        return;
    }
    auto request = content::Resources::LoadAsync(path, engineAssetKindOf(type));
    request->onCompleted([done = std::move(done)](AsyncOperation& op) {
        // The cast relies on the operation being the ResourceRequest that LoadAsync returned
        // above.
        done(chatAssetOf(static_cast<content::ResourceRequest&>(op).asset));
    });
}

} // namespace

ChatAssetPtr DefaultResourceExector::GetResourceSync(const std::string& resName, ChatAssetType type) {
    return load(resName, type);
}

void DefaultResourceExector::GetResourceAsync(const std::string& resName, ChatAssetType type,
                                              OnSuccess onSuccess, OnFailed onFailed) {
    // resName is captured by value because the caller's string may be gone when the load
    // completes. A miss goes to onFailed if one was given; onSuccess is called unchecked and must
    // be callable.
    loadAsync(resName, type, [resName, onSuccess, onFailed](ChatAssetPtr a) {
        if (a) onSuccess(a);
        else if (onFailed) onFailed("GetResourceAsync failed: resName= " + resName);
    });
}

// onFailed is not used: a missing avatar reaches onSuccess as null, so the callback must handle
// that.
void DefaultResourceExector::GetAvatarAsync(const std::string& name, OnSuccess onSuccess, OnFailed) {
    loadAsync("Atlas/AvatarIcon/" + name, ChatAssetType::Sprite, onSuccess);
}

// The atlas index plays no part in the lookup; the name "smile" loads "Atlas/EmojiBig/smile". On a
// miss onFailed receives the bare emoji name, not a message as in GetResourceAsync.
void DefaultResourceExector::GetEmojiAsync(int, const std::string& name, OnSuccess onSuccess,
                                           OnFailed onFailed) {
    loadAsync("Atlas/EmojiBig/" + name, ChatAssetType::Sprite, [name, onSuccess, onFailed](ChatAssetPtr a) {
        if (a) onSuccess(a);
        else if (onFailed) onFailed(name);
    });
}

// As with avatars, a missing icon arrives as null in onSuccess.
void DefaultResourceExector::GetGuildIconAsync(const std::string& name, OnSuccess onSuccess, OnFailed) {
    loadAsync("Sprites/" + name, ChatAssetType::Sprite, onSuccess);
}

void DefaultResourceExector::GetEmojiAtlasAsync(const std::string& name, OnSuccess onSuccess,
                                                OnFailed onFailed) {
    // The name is only the suffix of the atlas path: "a" loads "Atlas/ui30_emoji_a".
    loadAsync("Atlas/ui30_emoji_" + name, ChatAssetType::SpriteAtlas,
              [name, onSuccess, onFailed](ChatAssetPtr a) {
                  if (a) onSuccess(a);
                  else if (onFailed) onFailed("GetEmojiAtlasAsync failed: emojiAtlasName= " + name);
              });
}

} // namespace zq::parlo
