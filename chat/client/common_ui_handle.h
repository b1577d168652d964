#pragma once
#include "chat/client/data/broadcast_info.h"
#include "chat/client/data/c_channel_info.h"
#include "chat/client/data/c_message.h"
#include "chat/client/resource_command_exector.h"

#include <string>
#include <vector>

namespace zq {
class Camera;
class GameObject;
class Transform;
} // namespace zq

namespace zq::parlo {

// The text keys of the chat client; the texts come from the host.
struct LangCustomKey {
    static constexpr const char* SEND_LIMIT = "PellixChat00081";
    static constexpr const char* REPEAT_LIMIT = "PellixChat00234";
    static constexpr const char* EMOJI = "PellixChat00067";
    static constexpr const char* DYNAMIC_EMOJI = "PellixChat00099";
    static constexpr const char* GUILD_INVITE = "PellixChat00237";
    static constexpr const char* LANGUAGE_CHANNEL = "PellixChat00051";
    static constexpr const char* GUILD_CHANNEL = "PellixChat00053";
    static constexpr const char* LOCAL_CHANNEL = "PellixChat00194";
    static constexpr const char* LANG_ZH_CN_CHANNEL = "lang_zh_CN_channel";
    static constexpr const char* LANG_EN_CHANNEL = "lang_en_channel";
    static constexpr const char* LANG_RU_CHANNEL = "lang_ru_channel";
    static constexpr const char* LANG_PT_CHANNEL = "lang_pt_channel";
    static constexpr const char* HIDDEN_MUTE_MESSAGE = "PellixChat00235";
    static constexpr const char* SEND_MESSAGE_TOO_LONG = "PellixChat00054";
};

// The text side of the chat views' shared helpers: stored message texts into
// shown rich text, words and broadcasts into text, channel names and the
// default length limit. Remote texts are never used as format strings, and
// other users' text and names cannot bring tags of their own.
//
// It also keeps what every chat window shares for the whole process: the
// object pool by key (pooled objects are inactive and lie under a holder),
// the material cache, and the chat canvas's sorting order and camera. Those
// are used on the main thread only; resetSingletons() forgets them.
class CommonUIHandle {
public:
    enum class TextType : int { TEXT = 1, MULTILANGUAGE = 2, IMAGE = 3 };
    static constexpr std::size_t kDefaultSendLimit = 200; // UTF-16 code units

    static void CheckAndReplaceTextSprite(std::string& showText);
    static void CheckAndReplaceAtInfo(std::string& showText, const CMessage& msg);
    static void CheckAndReplaceWord(std::string& showText, const CMessage& msg);
    static void HiddenMuteMessage(std::string& showText, const CMessage& msg);
    // The four rewrites in their order, after escaping another user's tags.
    static void ApplyDisplayRewrites(std::string& showText, const CMessage& msg);

    static std::string MessageExtraTextWordToString(const TextWord& word);
    static std::string BroadcastInfoToString(const BroadcastInfo& info);
    static std::string ChannelKeyToChannelName(const CChannelInfo& info);
    static std::string GetLangCustom(const std::string& key, bool needToUppercase = false);
    static bool CheckSendMessageLimit(const std::string& message, MessageType type, ChannelType channel);
    static bool DefaultCheckSendMessageLimit(const std::string& message);

    // "{n}" replaced by hand; placeholders that are malformed or out of range stay as written.
    static std::string FormatPlaceholders(const std::string& pattern, const std::vector<std::string>& args);
    // A '<' can no longer open a tag.
    static std::string EscapeRichText(const std::string& text);
    // The pieces between the separators, empty ones kept ("a||b" by "|": a, "", b).
    static std::vector<std::string> SplitText(const std::string& text, const std::string& sep);
    static std::size_t Utf16Length(const std::string& utf8);

    static void InitCanvasRootSortingOrder(int order);
    static int GetCanvasRootSortingOrder();
    static void InitUICamera(Camera* camera);
    // Null until set, and again once the camera is gone.
    static Camera* GetUICamera();

    // Object pool. A holder that differs from the current one empties the
    // pool first (its objects are destroyed).
    static void InitObjPollParent(Transform* holder, Transform* defaultHolder);
    // Pops the newest live object of the key; out is null when there is none.
    // The caller activates and re-parents it.
    static bool TryGetObjFromPool(const std::string& key, GameObject*& out);
    // Deactivates obj and keeps it under the holder (the default one when no
    // holder is set), keeping its world placement. An object already pooled
    // is not pooled twice.
    static void FreeToPool(const std::string& key, GameObject& obj);
    static void ClearObjPool();
    // Forgets the pool without destroying anything when no holder of the
    // host's is set (the objects go with the window's own holder).
    static void TryClearObjPool();
    static std::size_t ObjPoolCount(const std::string& key);

    // Material cache, filled through the current loader.
    static const std::vector<std::string>& MaterialsName();
    static void InitMaterialsPool();
    static bool TryGetMateria(const std::string& name, ChatAssetPtr& out);

    // Every renderer of an active object in obj's tree draws at the canvas's
    // order + diff; nothing while the canvas order is unset (-1).
    static void SetObjSortingOrderWithDiff(GameObject& obj, int diff);
    static void SetObjLayer(GameObject& obj, int layer);
    // The layer of every object below obj.
    static void SetLayerRecursively(GameObject& obj, int layer);
};

} // namespace zq::parlo
