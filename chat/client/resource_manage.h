#pragma once
#include "chat/client/resource_command_exector.h"

#include <memory>
#include <string>

namespace zq::parlo {

// The current and the built-in loader (replacement and reads are locked) and
// the facade the views call. Names that come from remote text must be plain
// resource names ([A-Za-z0-9_-]+); anything else fails without a load.
class ResourceManage {
public:
    static std::shared_ptr<ResourceCommandExector> GetExector();
    static std::shared_ptr<ResourceCommandExector> DefaultExector();
    static void SetExector(std::shared_ptr<ResourceCommandExector> exector);
    static void Reset();

    static ChatAssetPtr GetResource(const std::string& resName, ChatAssetType type, bool useDefaultExector);
    static void GetResourceAsync(const std::string& resName, ChatAssetType type,
                                 ResourceCommandExector::OnSuccess s, ResourceCommandExector::OnFailed f,
                                 bool useDefaultExector);
    static void GetAvatarAsync(const std::string& avatarName, ResourceCommandExector::OnSuccess s,
                               ResourceCommandExector::OnFailed f);
    static void GetEmojiAsync(int atlasIndex, const std::string& emojiName,
                              ResourceCommandExector::OnSuccess s, ResourceCommandExector::OnFailed f);
    static void GetGuildIconAsync(const std::string& iconName, ResourceCommandExector::OnSuccess s,
                                  ResourceCommandExector::OnFailed f);
    static void GetEmojiAtlasAsync(const std::string& name, ResourceCommandExector::OnSuccess s,
                                   ResourceCommandExector::OnFailed f);
    static bool IsSafeResourceName(const std::string& name);
};

} // namespace zq::parlo
