#pragma once
#include "chat/client/resource_command_exector.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace zq::parlo {

// The game's loader for the chat: names resolved through the resource map
// "Config/ResourceMap.json" (category -> name -> asset name), assets loaded by
// the game's resource manager (ZqResMgr), or by an injected loader (tools, tests).
class ResourceExector : public ResourceCommandExector {
public:
    static constexpr const char* ConfigPath = "Config/ResourceMap";
    using AssetLoader =
        std::function<void(ChatAssetType type, const std::string& assetName, OnSuccess, OnFailed)>;

    static ResourceExector& Instance();
    static std::shared_ptr<ResourceCommandExector> Shared();

    // Reads the map; a missing or unparsable file leaves it empty.
    void InitConfig();
    void loadConfig(const std::string& utf8);
    void SetAssetLoader(AssetLoader loader);
    std::map<std::string, std::map<std::string, std::string>> resourceMap() const;

    ChatAssetPtr GetResourceSync(const std::string& resName, ChatAssetType type) override;
    void GetResourceAsync(const std::string& name, ChatAssetType type, OnSuccess onSuccess,
                          OnFailed onFailed) override;
    void GetAvatarAsync(const std::string& avatarName, OnSuccess onSuccess, OnFailed onFailed) override;
    void GetEmojiAsync(int emojiIndex, const std::string& emojiName, OnSuccess onSuccess,
                       OnFailed onFailed) override;
    void GetGuildIconAsync(const std::string& iconName, OnSuccess onSuccess, OnFailed onFailed) override;
    void GetEmojiAtlasAsync(const std::string& atlas, OnSuccess onSuccess, OnFailed onFailed) override;

private:
    void mappedSprite(const std::string& category, const std::string& name, OnSuccess s, OnFailed f);
    void load(ChatAssetType type, const std::string& asset, OnSuccess s, OnFailed f);

    mutable std::mutex mu_;
    std::map<std::string, std::map<std::string, std::string>> resourceMap_;
    AssetLoader loader_;
};

} // namespace zq::parlo
