/*
 * Loads the chat's sprites, atlases, game objects and materials by way of a JSON map from chat
 * names to asset names, grouped by category. InitConfig fills the map, the Get methods look names
 * up in it, and load sends the request to an injected loader or else to ZqResMgr. One mutex guards
 * the map and the loader and is released before any loading or callback, so a callback may ask for
 * more assets. With an empty map, the sprite lookups fail, while GetResourceAsync uses the names
 * as they are.
 */
#include "chat/client/resource_exector.h"

#include "chat/client/data/chat_log.h"
#include "chat/client/get_resource_sync.h"
#include "core/json/fast_json.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/files/file_utils.h"

#include <stdexcept>

namespace zq::parlo {

ResourceExector& ResourceExector::Instance() {
    static ResourceExector e;
    return e;
}

std::shared_ptr<ResourceCommandExector> ResourceExector::Shared() {
    // The aliasing constructor with an empty owner gives a non-null pointer that owns nothing, so
    // dropping the last copy does not delete the static instance.
    return std::shared_ptr<ResourceCommandExector>(std::shared_ptr<void>(), &Instance());
}

void ResourceExector::InitConfig() {
    auto bytes = FileUtils::LoadBytesFromFileSync(std::string(ConfigPath) + ".json");
    if (!bytes) {
        // A missing file gives an empty map and also drops what an earlier call had loaded.
        loadConfig("");
        return;
    }
    loadConfig(std::string(bytes->begin(), bytes->end()));
}

// Parsing happens outside the lock and the finished map goes in whole, so readers see the old map
// or the new one. Unreadable text leaves an empty map, not the previous one. For example,
// {"Avatar": {"a": "head1"}} makes GetAvatarAsync("a") load "head1".
void ResourceExector::loadConfig(const std::string& utf8) {
    std::map<std::string, std::map<std::string, std::string>> map;
    try {
        if (!utf8.empty()) map = FastJson::Deserialize<decltype(map)>(utf8, JsonOptions{});
    } catch (const std::exception& e) {
        ChatLog::Warning(std::string("Parlo resource map unreadable: ") + e.what());
        map.clear();
    }
    std::lock_guard lk(mu_);
    resourceMap_ = std::move(map);
}

void ResourceExector::SetAssetLoader(AssetLoader loader) {
    std::lock_guard lk(mu_);
    loader_ = std::move(loader);
}

std::map<std::string, std::map<std::string, std::string>> ResourceExector::resourceMap() const {
    std::lock_guard lk(mu_);
    // Returns a copy, so the caller can walk through it without the lock.
    return resourceMap_;
}

namespace {
// The resource manager's types for the kinds the chat asks for.
std::int32_t resType(ChatAssetType t) {
    switch (t) {
    case ChatAssetType::SpriteAtlas:
        return 6;
    case ChatAssetType::GameObject:
        return 9;
    case ChatAssetType::Sprite:
        return 10;
    case ChatAssetType::Material:
        return 12;
    default:
        return 13;
    }
}
} // namespace

// The failure callback may be empty and is checked before use; the success callback is called
// unchecked, so callers must supply one.
void ResourceExector::load(ChatAssetType type, const std::string& asset, OnSuccess s, OnFailed f) {
    AssetLoader l;
    {
        std::lock_guard lk(mu_);
        l = loader_;
    }
    if (l) {
        l(type, asset, std::move(s), std::move(f));
        return;
    }
    auto* mgr = ZqResMgr::Instance();
    if (!mgr) {
        if (f) f("no resource manager for " + asset);
        return;
    }
    mgr->LoadAsset(
        resType(type), asset, {},
        [s, asset](const std::shared_ptr<Asset>& a) {
            if (!a) {
                // A null asset is reported as a success with null, and the caller decides what
                // that means: GetResourceAsync turns it into a failure for mapped names, while the
                // sprite lookups pass the null on.
                s(nullptr);
                return;
            }
            auto out = std::make_shared<ChatAsset>();
            // The kind comes from the asset that was loaded, not from the request, which lets
            // mappedSprite and GetEmojiAtlasAsync detect an asset of the wrong kind.
            out->type = chatAssetTypeOf(a->kind());
            out->name = asset;
            out->object = a;
            s(out);
        },
        [f](const std::string& e) {
            if (f) f(e);
        },
        false);
}

ChatAssetPtr ResourceExector::GetResourceSync(const std::string&, ChatAssetType) {
    throw std::logic_error("GetResourceSync is not supported by the game's loader");
}

void ResourceExector::mappedSprite(const std::string& category, const std::string& name, OnSuccess s,
                                   OnFailed f) {
    std::string asset;
    {
        std::lock_guard lk(mu_);
        auto c = resourceMap_.find(category);
        if (c != resourceMap_.end()) {
            auto it = c->second.find(name);
            if (it != c->second.end()) asset = it->second;
        }
    }
    // An unknown category, an unknown name and an empty entry in the map all end here.
    if (asset.empty()) {
        if (f) f("Get " + category + " failed: miss key= " + name);
        return;
    }
    load(
        ChatAssetType::Sprite, asset,
        [s](ChatAssetPtr a) { s(a && a->type == ChatAssetType::Sprite ? a : nullptr); }, f);
}

void ResourceExector::GetResourceAsync(const std::string& name, ChatAssetType type, OnSuccess s, OnFailed f) {
    if (type == ChatAssetType::Unknown || type == ChatAssetType::TextAsset) {
        if (f) f("GetResourceAsync: Unknown resource type");
        return;
    }
    // Optional, to keep a name that is not in the map apart from one mapped to an empty string.
    std::optional<std::string> mapped;
    {
        std::lock_guard lk(mu_);
        auto c = resourceMap_.find("Common");
        if (c != resourceMap_.end()) {
            auto it = c->second.find(name);
            if (it != c->second.end()) mapped = it->second;
        }
    }
    if (!mapped) {
        // A name outside the map is used as the asset name itself, and a failed load is reported
        // as a success with null instead of through f.
        load(type, name, s, [s](const std::string&) { s(nullptr); });
        return;
    }
    // The map entry "Empty" marks a name that has no asset, so the request fails without reaching
    // a loader.
    if (*mapped == "Empty") {
        if (f) f("Parlo GetResourceAsync Empty: name= " + name);
        return;
    }
    // For a mapped name, a null asset and a load error end in the same failure, worded with the
    // chat's name, not the mapped one.
    load(
        type, *mapped,
        [s, f, name](ChatAssetPtr a) {
            if (a) s(a);
            else if (f) f("Parlo GetResourceAsync failed: name= " + name);
        },
        [f, name](const std::string&) {
            if (f) f("Parlo GetResourceAsync failed: name= " + name);
        });
}

void ResourceExector::GetAvatarAsync(const std::string& n, OnSuccess s, OnFailed f) {
    mappedSprite("Avatar", n, s, f);
}
// Emoji are found by name alone, so the atlas index plays no part.
void ResourceExector::GetEmojiAsync(int, const std::string& n, OnSuccess s, OnFailed f) {
    mappedSprite("Emoji", n, s, f);
}
void ResourceExector::GetGuildIconAsync(const std::string& n, OnSuccess s, OnFailed f) {
    mappedSprite("GuildHead", n, s, f);
}

// Atlas names go through the "Common" part of the map, and an asset of another kind is handed over
// as null.
void ResourceExector::GetEmojiAtlasAsync(const std::string& atlas, OnSuccess s, OnFailed f) {
    GetResourceAsync(
        atlas, ChatAssetType::SpriteAtlas,
        [s](ChatAssetPtr a) { s(a && a->type == ChatAssetType::SpriteAtlas ? a : nullptr); }, f);
}

} // namespace zq::parlo
