/*
 * Turns stored messages, broadcasts and channels into the rich text that views show, and holds the
 * pooled objects, materials, camera and canvas order they share. Message text goes through
 * ApplyDisplayRewrites, which escapes first because its later steps insert real tags; templates
 * meet their words in FormatPlaceholders. The shared state lives in the ChatUIShared singleton:
 * objects enter its pool through FreeToPool and leave through TryGetObjFromPool. InitObjPollParent
 * should come before pooling, so that freed objects have a holder, and InitCanvasRootSortingOrder
 * before SetObjSortingOrderWithDiff, which otherwise does nothing.
 */
#include "chat/client/common_ui_handle.h"

#include "chat/client/data/chat_log.h"
#include "chat/client/data/event_manage.h"
#include "chat/client/data/user_data.h"
#include "chat/client/extend_call.h"
#include "chat/client/extend_hook.h"
#include "chat/client/resource_manage.h"
#include "core/common/zq_singleton.h"
#include "platform/engine/game_object.h"
#include "platform/render/renderer.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"

#include <atomic>
#include <charconv>
#include <algorithm>
#include <cstdint>
#include <map>

namespace zq::parlo {

namespace {
// Yields one piece more than there are separators, so a result of size 1 means that none was
// found. sep must not be empty: find would match at start without advancing and the loop would
// never end, which is why SplitText checks first.
std::vector<std::string> splitAt(const std::string& s, const std::string& sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        auto p = s.find(sep, start);
        if (p == std::string::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, p - start));
        start = p + sep.size();
    }
}

// Accepts a number only if it fills the whole text apart from outer blanks and tabs, and fits 16
// bits: " 12 " gives 12, while "12a" and "32768" fail. out is left alone on failure.
bool parseInt16(std::string s, int& out) {
    auto b = s.find_first_not_of(" \t");
    auto e = s.find_last_not_of(" \t");
    if (b == std::string::npos) return false;
    s = s.substr(b, e - b + 1);
    // from_chars takes a minus sign but no plus sign, so a leading plus is removed first.
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    std::int16_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    out = v;
    return true;
}

// What the chat windows share for the process (main thread only, apart from
// the canvas order, which the message push may read).
struct ChatUIShared : ZqSingleton<ChatUIShared> {
    std::atomic<int> canvasRootSortingOrder{-1};
    Ref<Camera> uiCamera;
    // A Ref reads as null once its object is destroyed, so an entry can outlive its object and
    // readers have to test each one.
    std::map<std::string, std::vector<Ref<GameObject>>> objPool;
    Ref<Transform> objPollParent;
    Ref<Transform> defaultObjPoolParent;
    // Filled by the load callbacks of InitMaterialsPool, which store non-null assets only; a
    // missing name means not loaded yet or failed.
    std::map<std::string, ChatAssetPtr> materials;
};

const std::vector<std::string> kMaterialsName = {"GuildInviteTextMat"};
} // namespace

std::vector<std::string> CommonUIHandle::SplitText(const std::string& text, const std::string& sep) {
    if (sep.empty()) return {text};
    return splitAt(text, sep);
}

// Not idempotent: a second pass adds another zero-width space after each '<', and the text then no
// longer matches a name that was escaped once.
std::string CommonUIHandle::EscapeRichText(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '<') out += "\xE2\x80\x8B"; // a zero-width space keeps '<' from opening a tag
    }
    return out;
}

// Counts lead bytes instead of decoding, so the input is taken to be valid UTF-8. A character of
// four bytes needs a surrogate pair and counts 2: one ASCII letter plus one such emoji gives 3.
std::size_t CommonUIHandle::Utf16Length(const std::string& s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) == 0x80) continue;
        n += (c >= 0xF0) ? 2 : 1;
    }
    return n;
}

std::string CommonUIHandle::FormatPlaceholders(const std::string& pattern,
                                               const std::vector<std::string>& args) {
    std::string out;
    // A single pass over the pattern: inserted words are not scanned again, so a word that itself
    // contains "{0}" is shown as it is. With one argument "A", "{0} met {1}" becomes "A met {1}".
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            auto close = pattern.find('}', i + 1);
            if (close != std::string::npos && close > i + 1) {
                std::size_t n = 0;
                auto digits = pattern.substr(i + 1, close - i - 1);
                auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
                if (ec == std::errc() && p == digits.data() + digits.size() && n < args.size()) {
                    out += args[n];
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

// Markers count from 1 and sprite tags from 0: "hi[emoji_icon_3]!" splits into "hi" and "3]!" and
// becomes "hi<sprite=2>!". The result is built aside, so one marker with a bad number leaves the
// whole text unchanged, including markers already converted.
void CommonUIHandle::CheckAndReplaceTextSprite(std::string& showText) {
    auto pieces = splitAt(showText, "[emoji_icon_");
    if (pieces.size() > 1) {
        std::string out = pieces[0];
        bool ok = true;
        for (std::size_t i = 1; i < pieces.size() && ok; ++i) {
            const auto& piece = pieces[i];
            auto j = piece.find(']');
            if (j == std::string::npos) {
                out += "[emoji_icon_" + piece; // no closing ']': the text stays as typed
                continue;
            }
            int k = 0;
            if (!parseInt16(piece.substr(0, j), k)) {
                ChatLog::Warning("replace text sprite error: \"" + piece.substr(0, j) +
                                 "\" is not a sprite number");
                ok = false;
                break;
            }
            out += "<sprite=" + std::to_string(k - 1) + ">" + piece.substr(j + 1);
        }
        if (ok) showText = out;
    }
    // Runs even when no marker was found. A text that begins with a sprite tag and ends in '>',
    // such as a lone "<sprite=2>", gets a leading space; an escaped tag does not match, since the
    // zero-width space follows its '<'.
    if (showText.rfind("<sprite=", 0) == 0 && !showText.empty() && showText.back() == '>')
        showText.insert(0, " ");
}

// Colours mentions in one of two ways: where the text has "[@]" markers, names fill them in list
// order; where it has none, each listed "@name" is looked up in the text itself.
void CommonUIHandle::CheckAndReplaceAtInfo(std::string& showText, const CMessage& msg) {
    if (!msg.messageExtra || msg.messageExtra->type_ != MessageExtraType::AT_INFO ||
        !msg.messageExtra->atInfos)
        return;
    const auto& users = *msg.messageExtra->atInfos;
    auto colour = [](const std::string& name) {
        return "<color=#40A622>@" + EscapeRichText(name) + "</color>";
    };
    auto pieces = splitAt(showText, "[@]");
    if (pieces.size() == 1) {
        for (const auto& u : users) {
            // The name is escaped just as ApplyDisplayRewrites has escaped another user's text, so
            // a name containing '<' can still be found there.
            std::string needle = "@" + EscapeRichText(u.userName);
            std::string out;
            std::size_t start = 0;
            for (auto p = showText.find(needle); p != std::string::npos; p = showText.find(needle, start)) {
                out += showText.substr(start, p - start) + colour(u.userName);
                // Searching resumes after the match in the old text, so the name inside the
                // inserted colour tag is not matched again for this user.
                start = p + needle.size();
            }
            showText = out + showText.substr(start);
        }
        return;
    }
    std::string out;
    std::size_t i = 0;
    for (; i < pieces.size() && i < users.size(); ++i) out += pieces[i] + colour(users[i].userName);
    // Markers beyond the number of users vanish: "[@] and [@]" with one user A shows a coloured
    // "@A" followed by " and ".
    for (; i < pieces.size(); ++i) out += pieces[i];
    showText = out;
}

// Here the message text is a language key, not something to show: it is looked up and the words
// are put into the result. Without a word list the placeholders stay visible.
void CommonUIHandle::CheckAndReplaceWord(std::string& showText, const CMessage& msg) {
    if (!msg.messageExtra || msg.messageExtra->type_ != MessageExtraType::COMMON_REPLACE_WORD) return;
    std::vector<std::string> args;
    if (msg.messageExtra->commonReplaceWord)
        for (const auto& w : *msg.messageExtra->commonReplaceWord)
            args.push_back(MessageExtraTextWordToString(w));
    showText = FormatPlaceholders(GetLangCustom(showText), args);
}

void CommonUIHandle::HiddenMuteMessage(std::string& showText, const CMessage& msg) {
    // Hides messages stamped before the user's mute time; one stamped exactly at that time stays,
    // as does one from a user without mute info.
    auto t = UserData::TryGetUserMuteInfo(msg.sendId);
    if (t && msg.timeStamp < *t) showText = GetLangCustom(LangCustomKey::HIDDEN_MUTE_MESSAGE);
}

void CommonUIHandle::ApplyDisplayRewrites(std::string& showText, const CMessage& msg) {
    bool isKey = msg.messageExtra && msg.messageExtra->type_ == MessageExtraType::COMMON_REPLACE_WORD;
    // Must precede the other steps, whose own tags would otherwise be escaped too. A replace-word
    // text is left alone because a changed key would miss its lookup, and the user's own messages
    // keep their tags.
    if (!isKey && msg.sendId != UserData::SelfUserId()) showText = EscapeRichText(showText);
    CheckAndReplaceTextSprite(showText);
    CheckAndReplaceAtInfo(showText, msg);
    CheckAndReplaceWord(showText, msg);
    // Last, so that the notice replaces whatever the earlier steps produced.
    HiddenMuteMessage(showText, msg);
}

// Wraps from the inside out, link first and colour around it: "Join" with parameter "g7" and
// colour "#fff" becomes <color=#fff><link="g7">Join</link></color>. An image returns early and
// takes neither. Type numbers outside the enum are treated as plain text.
std::string CommonUIHandle::MessageExtraTextWordToString(const TextWord& w) {
    auto type = static_cast<TextType>(w.textType);
    if (type == TextType::IMAGE) return "<sprite name=\"" + w.text.value_or("") + "\">";
    // A multilanguage word is a key whose text comes from the host and may hold tags; other words
    // are literal and get escaped.
    std::string t = type == TextType::MULTILANGUAGE ? GetLangCustom(w.text.value_or(""))
                                                    : EscapeRichText(w.text.value_or(""));
    if (w.canClick) t = "<link=\"" + w.clickParam.value_or("") + "\">" + t + "</link>";
    if (w.textColor && !w.textColor->empty()) t = "<color=" + *w.textColor + ">" + t + "</color>";
    return t;
}

// A key without a text logs a warning and yields an empty string, so callers should expect one.
std::string CommonUIHandle::BroadcastInfoToString(const BroadcastInfo& info) {
    std::vector<std::string> args;
    for (const auto& w : info.replaceWord) args.push_back(MessageExtraTextWordToString(w));
    auto text = GetLangCustom(info.broadcastContentKey);
    if (text.empty()) ChatLog::Warning("Parlo BroadcastInfoToString failed: " + info.broadcastContentKey);
    return FormatPlaceholders(text, args);
}

// An explicit name wins over one derived from the type. A private chat takes the other user's
// name, with a fixed text while that user is unknown; a channel type not listed gives an empty
// name.
std::string CommonUIHandle::ChannelKeyToChannelName(const CChannelInfo& info) {
    if (!info.channelName.empty()) return info.channelName;
    switch (info.channel.type_) {
    case ChannelType::WORLD:
        return GetLangCustom(LangCustomKey::LOCAL_CHANNEL);
    case ChannelType::PRIVATE_CHAT: {
        if (auto u = UserData::TryGetUserInfo(info.channel.userId)) return u->userName;
        return "私聊";
    }
    case ChannelType::LANGUAGE: {
        auto l = ParseLanguage(info.channel.extraInfo);
        // The general language channel text serves any language without a case of its own below.
        const char* key = LangCustomKey::LANGUAGE_CHANNEL;
        if (l == Language::ZH_CN) key = LangCustomKey::LANG_ZH_CN_CHANNEL;
        else if (l == Language::RU) key = LangCustomKey::LANG_RU_CHANNEL;
        else if (l == Language::PT) key = LangCustomKey::LANG_PT_CHANNEL;
        else if (l == Language::EN) key = LangCustomKey::LANG_EN_CHANNEL;
        return GetLangCustom(key);
    }
    case ChannelType::GUILD:
        return GetLangCustom(LangCustomKey::GUILD_CHANNEL);
    default:
        return "";
    }
}

std::string CommonUIHandle::GetLangCustom(const std::string& key, bool) {
    return ExtendCall::GetLangCustom(key);
}

// True means over the limit. A registered hook replaces the default check entirely, so its owner
// must also tell the user; the default sends its own tip.
bool CommonUIHandle::CheckSendMessageLimit(const std::string& message, MessageType type,
                                           ChannelType channel) {
    if (ExtendHook::HasRegisterSendMessageLimit())
        return ExtendHook::CheckSendMessageLimit(message, type, channel);
    return DefaultCheckSendMessageLimit(message);
}

bool CommonUIHandle::DefaultCheckSendMessageLimit(const std::string& message) {
    // The limit itself is allowed: 200 units pass and 201 do not, so 100 emoji of two units each
    // still fit.
    if (Utf16Length(message) <= kDefaultSendLimit) return false;
    CreateTipEvent tip;
    tip.tipText = GetLangCustom(LangCustomKey::SEND_MESSAGE_TOO_LONG);
    EventManage::SendEvent(tip);
    return true;
}

void CommonUIHandle::InitCanvasRootSortingOrder(int order) {
    ChatUIShared::Instance().canvasRootSortingOrder = order;
}
int CommonUIHandle::GetCanvasRootSortingOrder() { return ChatUIShared::Instance().canvasRootSortingOrder; }
void CommonUIHandle::InitUICamera(Camera* camera) { ChatUIShared::Instance().uiCamera = Ref<Camera>(camera); }
Camera* CommonUIHandle::GetUICamera() { return ChatUIShared::Instance().uiCamera.get(); }

void CommonUIHandle::InitObjPollParent(Transform* holder, Transform* defaultHolder) {
    auto& s = ChatUIShared::Instance();
    // Runs before the new holder is stored. A destroyed holder reads as null here, so replacing it
    // with a live one empties the pool as well, while passing the same live holder again keeps it.
    if (s.objPollParent.get() != holder) ClearObjPool();
    s.objPollParent = Ref<Transform>(holder);
    s.defaultObjPoolParent = Ref<Transform>(defaultHolder);
}

bool CommonUIHandle::TryGetObjFromPool(const std::string& key, GameObject*& out) {
    out = nullptr;
    auto& pool = ChatUIShared::Instance().objPool;
    auto it = pool.find(key);
    if (it == pool.end()) return false;
    // An object destroyed with its holder (a window gone without trimming the
    // pool) is dropped rather than handed out.
    while (!it->second.empty()) {
        GameObject* g = it->second.back().get();
        // Popped before the test, so dead entries disappear on the way and a returned object is no
        // longer known to the pool.
        it->second.pop_back();
        if (g) {
            out = g;
            return true;
        }
    }
    return false;
}

void CommonUIHandle::FreeToPool(const std::string& key, GameObject& obj) {
    auto& s = ChatUIShared::Instance();
    obj.setActive(false);
    // Looks under every key, since an object listed twice could be handed to two users at once.
    // One already pooled under another key stays under that key.
    for (const auto& [k, stack] : s.objPool)
        if (std::any_of(stack.begin(), stack.end(),
                        [&](const Ref<GameObject>& r) { return r.get() == &obj; }))
            return;
    s.objPool[key].push_back(Ref<GameObject>(obj));
    Transform* holder = s.objPollParent.get();
    if (!holder) holder = s.defaultObjPoolParent.get();
    // With neither holder alive the object is still pooled but keeps its present parent, and goes
    // when that parent is destroyed.
    if (holder) obj.transform().setParent(holder, true);
}

void CommonUIHandle::ClearObjPool() {
    auto& s = ChatUIShared::Instance();
    // The map is taken out first, so that if destroying an object leads back to the pool, the map
    // being walked does not change. A moved-from map has no guaranteed content, hence the clear.
    auto pool = std::move(s.objPool);
    s.objPool.clear();
    for (auto& [key, stack] : pool)
        for (auto& r : stack)
            if (GameObject* g = r.get()) destroy(*g);
}

void CommonUIHandle::TryClearObjPool() {
    auto& s = ChatUIShared::Instance();
    // While a host holder is alive the pooled objects survive the window and stay usable, so
    // nothing is dropped.
    if (s.objPollParent) return;
    ChatLog::Info("Parlo clear obj pool");
    s.objPool.clear();
}

// Counts live objects only, which can be fewer than the stored entries. Uses find, as operator[]
// would create an entry for an unknown key.
std::size_t CommonUIHandle::ObjPoolCount(const std::string& key) {
    auto& pool = ChatUIShared::Instance().objPool;
    auto it = pool.find(key);
    if (it == pool.end()) return 0;
    return static_cast<std::size_t>(std::count_if(it->second.begin(), it->second.end(),
                                                  [](const Ref<GameObject>& r) { return bool(r); }));
}

const std::vector<std::string>& CommonUIHandle::MaterialsName() { return kMaterialsName; }

// May be called again: cached names are skipped and failed ones retried. A load still running does
// not count as cached, so it is requested again and the later result overwrites the earlier.
void CommonUIHandle::InitMaterialsPool() {
    for (const auto& name : kMaterialsName) {
        if (ChatUIShared::Instance().materials.count(name)) continue;
        ResourceManage::GetResourceAsync(
            name, ChatAssetType::Material,
            [name](ChatAssetPtr a) {
                if (!a) {
                    ChatLog::Warning("Parlo get material failed: " + name);
                    return;
                }
                ChatUIShared::Instance().materials[name] = a;
                ChatLog::Info("Parlo get material success: " + (a->object ? a->object->name : a->name));
            },
            [name](const std::string& error) {
                ChatLog::Warning("Parlo get material failed: " + name + " " + error);
            },
            false);
    }
}

// Looks in the cache only and starts no load; out becomes null on a miss.
bool CommonUIHandle::TryGetMateria(const std::string& name, ChatAssetPtr& out) {
    auto& m = ChatUIShared::Instance().materials;
    auto it = m.find(name);
    out = it == m.end() ? nullptr : it->second;
    return out != nullptr;
}

void CommonUIHandle::SetObjSortingOrderWithDiff(GameObject& obj, int diff) {
    int order = GetCanvasRootSortingOrder();
    // -1 doubles as the unset mark, so a canvas whose real order is -1 would be skipped too.
    if (order == -1) return;
    for (Renderer* r : obj.getComponentsInChildren<Renderer>(false)) r->sortingOrder = order + diff;
}

// The recursion starts at the children, so obj itself is set here first.
void CommonUIHandle::SetObjLayer(GameObject& obj, int layer) {
    obj.setLayer(layer);
    SetLayerRecursively(obj, layer);
}

void CommonUIHandle::SetLayerRecursively(GameObject& obj, int layer) {
    Transform& t = obj.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.getChild(i).gameObject();
        child.setLayer(layer);
        if (child.transform().childCount() > 0) SetLayerRecursively(child, layer);
    }
}

} // namespace zq::parlo
