#pragma once
#include "chat/client/resource_command_exector.h"

#include <map>
#include <mutex>

namespace zq::parlo {

// The built-in loader: assets packaged with the application, by path. The
// package is a table of path to asset here (filled by the packaging or a test)
// until the engine's built-in resource folders exist.
class DefaultResourceExector : public ResourceCommandExector {
public:
    static void AddBuiltIn(const std::string& path, ChatAssetPtr asset);
    static void ClearBuiltIns();

    ChatAssetPtr GetResourceSync(const std::string& resName, ChatAssetType type) override;
    void GetResourceAsync(const std::string& resName, ChatAssetType type, OnSuccess onSuccess,
                          OnFailed onFailed) override;
    void GetAvatarAsync(const std::string& avatarName, OnSuccess onSuccess, OnFailed onFailed) override;
    void GetEmojiAsync(int atlasIndex, const std::string& emojiName, OnSuccess onSuccess,
                       OnFailed onFailed) override;
    void GetGuildIconAsync(const std::string& iconName, OnSuccess onSuccess, OnFailed onFailed) override;
    void GetEmojiAtlasAsync(const std::string& emojiAtlasName, OnSuccess onSuccess,
                            OnFailed onFailed) override;

private:
    static ChatAssetPtr find(const std::string& path);
    static ChatAssetPtr ofType(ChatAssetPtr a, ChatAssetType t) { return a && a->type == t ? a : nullptr; }
};

} // namespace zq::parlo
