#pragma once
#include "platform/engine/asset.h"

#include <functional>
#include <memory>
#include <string>

namespace zq::parlo {

// The kinds of asset the chat asks for.
enum class ChatAssetType { Unknown, Sprite, SpriteAtlas, GameObject, Material, TextAsset };

// One loaded asset as the chat sees it: its kind, its name and the engine's object.
struct ChatAsset {
    ChatAssetType type = ChatAssetType::Unknown;
    std::string name;
    std::shared_ptr<const Asset> object;

    // The engine's object when it is a T (or derived from one), else null.
    template <class T>
    std::shared_ptr<const T> as() const {
        return std::dynamic_pointer_cast<const T>(object);
    }
};
using ChatAssetPtr = std::shared_ptr<const ChatAsset>;

// The chat's replaceable loader. Callbacks run on the main thread.
class ResourceCommandExector {
public:
    using OnSuccess = std::function<void(ChatAssetPtr)>;
    using OnFailed = std::function<void(const std::string&)>;
    virtual ~ResourceCommandExector() = default;
    virtual ChatAssetPtr GetResourceSync(const std::string& resName, ChatAssetType type) = 0;
    virtual void GetResourceAsync(const std::string& resName, ChatAssetType type, OnSuccess onSuccess,
                                  OnFailed onFailed) = 0;
    virtual void GetAvatarAsync(const std::string& avatarName, OnSuccess onSuccess, OnFailed onFailed) = 0;
    virtual void GetEmojiAsync(int atlasIndex, const std::string& emojiName, OnSuccess onSuccess,
                               OnFailed onFailed) = 0;
    virtual void GetGuildIconAsync(const std::string& iconName, OnSuccess onSuccess, OnFailed onFailed) = 0;
    virtual void GetEmojiAtlasAsync(const std::string& emojiAtlasName, OnSuccess onSuccess,
                                    OnFailed onFailed) = 0;
};

} // namespace zq::parlo
