#pragma once
#include "chat/client/resource_command_exector.h"

namespace zq::parlo {

// The built-in loader: the application's built-in resources
// (content::Resources), by path. The background loads complete in a later
// frame, on the main thread.
class DefaultResourceExector : public ResourceCommandExector {
public:
    ChatAssetPtr GetResourceSync(const std::string& resName, ChatAssetType type) override;
    void GetResourceAsync(const std::string& resName, ChatAssetType type, OnSuccess onSuccess,
                          OnFailed onFailed) override;
    void GetAvatarAsync(const std::string& avatarName, OnSuccess onSuccess, OnFailed onFailed) override;
    void GetEmojiAsync(int atlasIndex, const std::string& emojiName, OnSuccess onSuccess,
                       OnFailed onFailed) override;
    void GetGuildIconAsync(const std::string& iconName, OnSuccess onSuccess, OnFailed onFailed) override;
    void GetEmojiAtlasAsync(const std::string& emojiAtlasName, OnSuccess onSuccess,
                            OnFailed onFailed) override;
};

} // namespace zq::parlo
