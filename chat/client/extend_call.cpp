/*
 * Resolves text keys for the chat and reports the keyboard height. A lookup tries an in-memory
 * table first and falls back to the host's hook, whose '%' marks are turned into numbered
 * placeholders. The table stays empty until TestInitMultiLanguage fills it, so until then every
 * key but "{0}" goes to the host. A mutex guards the table, as lookups and test setup share it.
 */
#include "chat/client/extend_call.h"

#include "chat/client/extend_hook.h"
#include "core/util/zq_util.h"

#include <mutex>
#include <utility>
#include <vector>

namespace zq::parlo {

namespace {
struct Table {
    std::mutex mu;
    std::map<std::string, std::string> texts;
};
// Built on first use, which the language makes thread-safe, so callers need no setup step.
Table& table() {
    static Table t;
    return t;
}
// These texts already use numbered placeholders, since table hits are returned without the '%'
// conversion.
const std::vector<std::pair<const char*, const char*>> kTestTexts = {
    {"PellixChat00200", "公会通知：{0}{1} 英勇过人，对 {2} 造成超高伤害"},
    {"PellixChat00201", "公会通知：{0}{1} 英勇过人，对 {2} 造成致命一击"},
    {"PellixChat00202", "世界通知：{0} 在公会远征中首先击败了强敌"},
    {"PellixChat00070", "消息"},
    {"PellixChat00051", "语言频道"},
    {"PellixChat00053", "公会频道"},
    {"PellixChat00067", "[表情]"},
    {"PellixChat00194", "本区频道"},
    {"PellixChat00099", "[动画表情]"},
    {"PellixChat00237", "收到一条公会邀请信息"},
    {"lang_zh_CN_channel", "中文-世界频道"},
    {"lang_en_channel", "英语-世界频道"},
    {"lang_ru_channel", "俄语-世界频道"},
    {"lang_pt_channel", "葡萄牙语-世界频道"},
    {"PellixChat00195", "语言-世界频道选择"},
    {"PellixChat00196", "请您选择想要进入的对应语言的世界聊天室"},
    {"PellixChat00197", "您将在这里与全游戏内所有使用您选择语种的玩家交流"},
    {"PellixChat00081", "{0}秒后可再次发言"},
    {"PellixChat00234", "重复发言无法发送"},
    {"PellixChat00104", "翻译"},
    {"PellixChat00079", "复制"},
    {"PellixChat00235", "消息涉嫌违规，内容已被屏蔽"},
    {"PellixChat00199", "你已被禁言"},
    {"PellixChat00198", "你已被禁言，剩余: "},
    {"PellixChat00054", "你输入的文本过长，无法发送"},
    {"PellixChatGm00001", "{0} 购买了礼包给公会发福利了，快快快去邮箱领取吧，快递去吧"},
    {"CHAT_LAND_HELP", "我被{0}征服了，谁来救救我！！"},
    {"LAND_LORD_HELP_GO", "前往解救"},
    {"MONUMENT_TASK_RECEIVED", "已领取"},
    {"GUILD_RED_PACKET_GET_REWARD", "点击领取"},
    {"GUILD_RED_PACKET_TITLE", "[公会等级达标福利]"},
    {"GUILD_RED_PACKET_DESC", "一个账号只能领取一次"},
    {"GUILD_RED_PACKET_TEXT_CONTENT", "公会等级达标啦！给大家发福利了！"},
    {"GUILD_RED_PACKET_TEXT_CONTENT_1", "{0}"},
};
} // namespace

// Numbers the marks from left to right, so "% beat %" becomes "{0} beat {1}". There is no escape:
// "%%" gives "{0}{1}". Text without '%' comes back unchanged.
std::string ExtendCall::PercentToPlaceholders(const std::string& text) {
    std::string out;
    int n = 0;
    for (char c : text) {
        if (c == '%') out += "{" + std::to_string(n++) + "}";
        else out += c;
    }
    return out;
}

// The second parameter has no effect on the result.
std::string ExtendCall::GetLangCustom(const std::string& key, bool) {
    // A key that is just a placeholder stands for its own text, so neither the table nor the host
    // is asked.
    if (key == "{0}") return key;
    {
        auto& t = table();
        // The inner block releases the lock before the host's hook runs, so a slow hook doesn't
        // block other lookups and may call back into this class.
        std::lock_guard lk(t.mu);
        auto it = t.texts.find(key);
        if (it != t.texts.end()) return it->second;
    }
    auto text = ExtendHook::GetLangCustom(key);
    return text ? PercentToPlaceholders(*text) : std::string();
}

void ExtendCall::TestInitMultiLanguage() {
    auto& t = table();
    std::lock_guard lk(t.mu);
    // Assignment overwrites existing keys, so calling this again just restores the same texts.
    for (const auto& [k, v] : kTestTexts) t.texts[k] = v;
}

void ExtendCall::ClearTestMultiLanguage() {
    auto& t = table();
    std::lock_guard lk(t.mu);
    t.texts.clear();
}

// The cast drops the fraction: 812.7 becomes 812.
int ExtendCall::GetKeyboardHeight(bool includeInput) {
    // One probe of the device serves the chat and the scripts alike.
    return static_cast<int>(ZqUtil::GetAndroidOrIOSKeyboardHeight(includeInput));
}

} // namespace zq::parlo
