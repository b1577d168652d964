/*
 * Registers a template reader for each chat window component under its type name. A reader obtains
 * the component on the node with ensure, then copies JSON fields over its members, so values left
 * out keep the class's defaults. Readers that refer to other nodes or components are wrapped in
 * Linking and pass its TemplateLinks on to readRef, readNode or the base class's field reader.
 * Message items and animators have longer readers of their own, which check nested lists and throw
 * Bad on malformed content. Nothing is rolled back on a throw: fields read before it stay written.
 */
#include "chat/client/ui/chat_ui_content.h"

#include "chat/client/ui/button_click.h"
#include "chat/client/ui/channel_item_show.h"
#include "chat/client/ui/channel_scroll_show.h"
#include "chat/client/ui/chat_animator.h"
#include "chat/client/ui/chat_scroll_show.h"
#include "chat/client/ui/chat_skeleton_graphic.h"
#include "chat/client/ui/circle_image.h"
#include "chat/client/ui/drag_check.h"
#include "chat/client/ui/event_trigger_listener.h"
#include "chat/client/ui/fps.h"
#include "chat/client/ui/guild_red_packet.h"
#include "chat/client/ui/input_area.h"
#include "chat/client/ui/input_extend.h"
#include "chat/client/ui/k_input_field.h"
#include "chat/client/ui/k_scroll_rect.h"
#include "chat/client/ui/land_rescue_show.h"
#include "chat/client/ui/language_panel.h"
#include "chat/client/ui/link_open.h"
#include "chat/client/ui/main_window_controller.h"
#include "chat/client/ui/message_item_show.h"
#include "chat/client/ui/multi_language.h"
#include "chat/client/ui/no_draw_ray_cast.h"
#include "chat/client/ui/option_panel.h"
#include "chat/client/ui/test_show.h"
#include "chat/client/ui/tip.h"
#include "chat/client/ui/title_area.h"
#include "platform/content/template_fields.h"
#include "platform/engine/transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/templates/ui_component_readers.h"

#include <nlohmann/json.hpp>

namespace zq::parlo {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

using Linking = content::TemplateComponentReaders::LinkingReader;

// A component with no fields of its own.
template <class T>
void plain(content::TemplateComponentReaders& readers, const char* type) {
    // The JSON argument is unnamed and unused, so keys written for such a component have no effect
    // and raise no error here.
    readers.add(type, [](GameObject& go, const json&) { ensure<T>(go); });
}

// Pairs the kind "node" with Ref<GameObject>; references to components call readRef directly with
// a component kind such as "RectTransform". The reference passed as out must stay at its address,
// because the links are bound to it.
void readNode(const json& e, const char* key, Ref<GameObject>& out, TemplateLinks& l) {
    readRef(e, key, out, l, "node");
}

// Accepts a message type by name or by number. Names match exactly, including case: "Text" gives
// MessageType::Text, while "text" matches no row, is not a number either, and ends in the throw. A
// new message type needs a row here before templates can name it.
MessageType messageType(const json& v) {
    static const std::pair<const char*, MessageType> names[] = {
        {"Unknown", MessageType::Unknown},       {"Text", MessageType::Text},
        {"Broadcast", MessageType::Broadcast},   {"Emoji", MessageType::Emoji},
        {"Gif", MessageType::Gif},               {"GuildInvite", MessageType::GuildInvite},
        {"LandRescue", MessageType::LandRescue}, {"GuildRedPacket", MessageType::GuildRedPacket},
        {"Flag", MessageType::Flag}};
    if (v.is_string())
        for (auto& [n, t] : names)
            if (v == n) return t;
    // IsDefinedMessageType decides whether a number is accepted; a refused one goes on to the
    // throw. A number written with a fraction, such as 1.0, is stored as a float by the JSON
    // library and is refused as well.
    if (v.is_number_integer() && IsDefinedMessageType(static_cast<std::int32_t>(v.get<long long>())))
        return static_cast<MessageType>(v.get<long long>());
    throw Bad("type is not a message type");
}

// Copies a list of strings in order; key serves only the error text. One entry of another kind
// rejects the whole list, and since the result is built in a local, the caller's member is not
// assigned in that case. An empty list is valid and gives an empty vector.
std::vector<std::string> texts(const json& v, const char* key) {
    if (!v.is_array()) throw Bad(std::string(key) + " is not a list of texts");
    std::vector<std::string> out;
    for (auto& t : v) {
        if (!t.is_string()) throw Bad(std::string(key) + " is not a list of texts");
        out.push_back(t.get<std::string>());
    }
    return out;
}

// Reads sizes, positions and timings one by one, then the list of content items, which is replaced
// as a whole rather than merged with the entries already there.
void readMessageItem(const json& e, MessageItemShow& m, TemplateLinks& l) {
    readVector2(e, "defaultMessageFrameRectSize", m.defaultMessageFrameRectSize);
    readVector2(e, "defaultItemRectSize", m.defaultItemRectSize);
    readVector2(e, "TimeStampItemSize", m.TimeStampItemSize);
    readVector2(e, "broadcastItemSize", m.broadcastItemSize);
    readVector2(e, "bigEmojiItemSize", m.bigEmojiItemSize);
    readVector2(e, "guildInviteSize", m.guildInviteSize);
    readVector2(e, "guildInviteSizeNew", m.guildInviteSizeNew);
    readVector2(e, "spineEmojiItemSize", m.spineEmojiItemSize);
    readVector2(e, "spineSendStatePos", m.spineSendStatePos);
    readVector2(e, "emojiSendStatePos", m.emojiSendStatePos);
    readVector2(e, "textSendStateDefaultPos", m.textSendStateDefaultPos);
    readFloat(e, "lineHeight", m.lineHeight);
    readFloat(e, "timestampBgOffset", m.timestampBgOffset);
    readFloat(e, "textDistance", m.textDistance);
    readFloat(e, "speed", m.speed);
    readFloat(e, "pressTimeThreshold", m.pressTimeThreshold);
    readString(e, "guildShareLinkBg", m.guildShareLinkBg);
    // Without this key the current items stay. A list given as [] passes the check and leaves the
    // component with no items.
    if (auto* v = field(e, "MessageContentItems")) {
        if (!v->is_array()) throw Bad("MessageContentItems is not a list");
        // Clearing first makes the resize below build fresh entries. Otherwise an entry that
        // leaves out useBaseTextContent would keep the value of the old item at the same index.
        m.MessageContentItems.clear();
        // Full size is set before the loop because each element's tmp is bound by reference.
        // Appending one at a time could reallocate the vector and leave earlier links pointing at
        // freed memory.
        m.MessageContentItems.resize(v->size());
        for (std::size_t i = 0; i < v->size(); ++i) {
            const json& item = (*v)[i];
            // The type has to be present before item["type"] is evaluated: on a const JSON object,
            // operator[] with a missing key is undefined behaviour, not an exception.
            if (!item.is_object() || !item.contains("type")) throw Bad("MessageContentItems entry without a type");
            auto& out = m.MessageContentItems[i];
            // Types are not compared between entries, so two items with the same type are both
            // kept, in list order.
            out.type = messageType(item["type"]);
            readBool(item, "useBaseTextContent", out.useBaseTextContent);
            // Bound to the element, whose place the list keeps from here on.
            readNode(item, "tmp", out.tmp, l);
        }
    }
}

// Reads the speed, then replaces the state list if there is one. Each state is assembled in a
// local and appended once its checks pass, so a throw at the third state leaves the first two in
// a.states and the old list gone.
void readAnimator(const json& e, ChatAnimator& a) {
    readFloat(e, "speed", a.speed);
    auto* v = field(e, "states");
    if (!v) return;
    if (!v->is_array()) throw Bad("states is not a list");
    // Done after the kind check, so a "states" value that is not a list leaves the previous states
    // in place.
    a.states.clear();
    for (const json& s : *v) {
        if (!s.is_object()) throw Bad("a state is not an object");
        ChatAnimator::State st;
        readString(s, "name", st.name);
        // Tested on the value read, so a name written as "" is refused too.
        if (st.name.empty()) throw Bad("a state has no name");
        readFloat(s, "length", st.length);
        // Zero is allowed: a length of 0 passes and -0.5 throws.
        if (st.length < 0) throw Bad("a state's length is negative");
        readBool(s, "loop", st.loop);
        // Events are optional; a state without the key adds none.
        if (auto* ev = field(s, "events")) {
            if (!ev->is_array()) throw Bad("events is not a list");
            // Events keep the order of the list and are not sorted by time here: times 0.5 and 0.2
            // stay in that order.
            for (const json& x : *ev) {
                ChatAnimator::Event event;
                readFloat(x, "time", event.time);
                readString(x, "function", event.function);
                if (event.function.empty()) throw Bad("an event names no function");
                st.events.push_back(event);
            }
        }
        // st is not used again in this round, so moving it spares a copy of its name and event
        // list.
        a.states.push_back(std::move(st));
    }
}

} // namespace

// The lambdas capture nothing and work only on their arguments, so one registration can serve any
// number of nodes. A plain lambda suffices for a component's own values; a component with
// references needs the Linking form, which adds the TemplateLinks argument.
void registerChatUiContent(content::TemplateComponentReaders& readers) {
    // Giving one of these components a template field means replacing its plain call with a reader
    // that looks at the JSON.
    plain<EventTriggerListener>(readers, "EventTriggerListener");
    plain<FPS>(readers, "FPS");
    plain<TestShow>(readers, "TestShow");
    plain<LinkOpen>(readers, "LinkOpen");
    plain<InputExtend>(readers, "InputExtend");
    plain<TitleArea>(readers, "TitleArea");
    plain<LanguagePanel>(readers, "LanguagePanel");
    plain<OptionPanel>(readers, "OptionPanel");
    plain<ButtonClick>(readers, "ButtonClick");
    // Has no fields of its own but still takes those of its Graphic base, which plain would
    // ignore.
    readers.add("NoDrawRayCast", [](GameObject& go, const json& e) {
        UiComponentReaders::readGraphicFields(e, ensure<NoDrawRayCast>(go));
    });
    // Linking is needed here for the image fields, whose reader takes the links; segementCount is
    // a simple number.
    readers.add("CircleImage", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& c = ensure<CircleImage>(go);
                    UiComponentReaders::readImageFields(e, c, l);
                    readInt(e, "segementCount", c.segementCount);
                }));
    // The names listed here are the ones SetAnimation accepts, compared exactly. With an empty
    // list it refuses every play.
    readers.add("ChatSkeletonGraphic", [](GameObject& go, const json& e) {
        auto& g = ensure<ChatSkeletonGraphic>(go);
        UiComponentReaders::readGraphicFields(e, g);
        // texts finishes before the assignment, so a malformed list throws and leaves the earlier
        // names untouched.
        if (auto* v = field(e, "animationNames")) g.animationNames = texts(*v, "animationNames");
    });
    readers.add("ChatAnimator", [](GameObject& go, const json& e) { readAnimator(e, ensure<ChatAnimator>(go)); });
    readers.add("MessageItemShow", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    readMessageItem(e, ensure<MessageItemShow>(go), l);
                }));
    // Mixes both reference forms: the two backgrounds are asked for as RectTransform, GetReward as
    // a node.
    readers.add("GuildRedPacket", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& g = ensure<GuildRedPacket>(go);
                    readRef(e, "BgOpen", g.BgOpen, l, "RectTransform");
                    readRef(e, "BgClose", g.BgClose, l, "RectTransform");
                    readNode(e, "GetReward", g.GetReward, l);
                    readFloat(e, "heightDiff", g.heightDiff);
                    readString(e, "closeFxName", g.closeFxName);
                    readString(e, "openFxName", g.openFxName);
                    readVector2(e, "anchorLeft", g.anchorLeft);
                    readVector2(e, "anchorRight", g.anchorRight);
                    readVector2(e, "posLeft", g.posLeft);
                    readVector2(e, "posRight", g.posRight);
                }));
    readers.add("LandRescueShow", [](GameObject& go, const json& e) {
        auto& r = ensure<LandRescueShow>(go);
        readVector2(e, "pivotLeft", r.pivotLeft);
        readVector2(e, "pivotRight", r.pivotRight);
        readVector2(e, "anchorLeft", r.anchorLeft);
        readVector2(e, "anchorRight", r.anchorRight);
        readFloat(e, "TextDefaultHeight", r.TextDefaultHeight);
    });
    // Only the row template and the offset come from the template. The pull thresholds and
    // contentAreaHeight are not read, so keys for them change nothing; thresholdOffset stays 0.15
    // when left out.
    readers.add("ChatScrollShow", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& s = ensure<ChatScrollShow>(go);
                    readNode(e, "messageEleTmp", s.messageEleTmp, l);
                    readFloat(e, "thresholdOffset", s.thresholdOffset);
                }));
    // Base scroll fields and the two angle limits come from the same JSON object, so they sit side
    // by side in the template.
    readers.add("KScrollRect", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& k = ensure<KScrollRect>(go);
                    UiComponentReaders::readScrollRectFields(e, k, l);
                    readFloat(e, "angleLimit", k.angleLimit);
                    readFloat(e, "angleLimitWhenVerticalForbidden", k.angleLimitWhenVerticalForbidden);
                }));
    // The four colours are read independently, so a template may override one and keep the other
    // three defaults.
    readers.add("ChannelScrollShow", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& c = ensure<ChannelScrollShow>(go);
                    readNode(e, "ChannelItemTmp", c.ChannelItemTmp, l);
                    readColor(e, "SelectedChannelNameColor", c.SelectedChannelNameColor);
                    readColor(e, "SelectedMessageInfoColor", c.SelectedMessageInfoColor);
                    readColor(e, "NormalChannelNameColor", c.NormalChannelNameColor);
                    readColor(e, "NormalMessageInfoColor", c.NormalMessageInfoColor);
                }));
    readers.add("ChannelItemShow", [](GameObject& go, const json& e) {
        readFloat(e, "maxOffset", ensure<ChannelItemShow>(go).maxOffset);
    });
    // The emoji templates are referenced as nodes, emojiContent and emojiTypeList as Transform.
    readers.add("InputArea", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& a = ensure<InputArea>(go);
                    readNode(e, "emojiTmp", a.emojiTmp, l);
                    readNode(e, "spineTmp", a.spineTmp, l);
                    readRef(e, "emojiContent", a.emojiContent, l, "Transform");
                    readRef(e, "emojiTypeList", a.emojiTypeList, l, "Transform");
                    readInt(e, "maxSendLimitTime", a.maxSendLimitTime);
                    readInt(e, "internalLimitTime", a.internalLimitTime);
                    readFloat(e, "pressTimeThreshold", a.pressTimeThreshold);
                    readVector2(e, "emojiTypeCheckedSize", a.emojiTypeCheckedSize);
                    readVector2(e, "emojiTypeDefaultSize", a.emojiTypeDefaultSize);
                    readString(e, "bigEmojiBaseUrl", a.bigEmojiBaseUrl);
                    readString(e, "spineEmojiBaseUrl", a.spineEmojiBaseUrl);
                }));
    readers.add("KInputField", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& f = ensure<KInputField>(go);
                    UiComponentReaders::readInputFieldFields(e, f, l);
                    readFloat(e, "timeThreshold", f.timeThreshold);
                }));
    // startHiddenPosY is read as an integer, while endPosY and speed are floats.
    readers.add("Tip", [](GameObject& go, const json& e) {
        auto& t = ensure<Tip>(go);
        readFloat(e, "endPosY", t.endPosY);
        readFloat(e, "speed", t.speed);
        readInt(e, "startHiddenPosY", t.startHiddenPosY);
    });
    // Only stores the key and the flag; no text is looked up while reading.
    readers.add("MultiLanguage", [](GameObject& go, const json& e) {
        auto& m = ensure<MultiLanguage>(go);
        readString(e, "LanguageKey", m.LanguageKey);
        readBool(e, "NeedUppercase", m.NeedUppercase);
    });
    // The kind string goes with the member's type, Ref<ScrollRect>; a change to one needs the same
    // change to the other.
    readers.add("DragCheck", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    readRef(e, "scrollRect", ensure<DragCheck>(go).scrollRect, l, "ScrollRect");
                }));
    // The scroll views are referenced as nodes, the touch receivers as KScrollRect components. The
    // "Tip" key here is a node reference held by the window, separate from the reader registered
    // as "Tip" above.
    readers.add("MainWindowController", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& w = ensure<MainWindowController>(go);
                    readNode(e, "chatScrollView", w.chatScrollView, l);
                    readNode(e, "channelScrollView", w.channelScrollView, l);
                    readRef(e, "chatTouchRecv", w.chatTouchRecv, l, "KScrollRect");
                    readRef(e, "channelTouchRecv", w.channelTouchRecv, l, "KScrollRect");
                    readNode(e, "pressPanelTmp", w.pressPanelTmp, l);
                    readNode(e, "LangOption", w.LangOption, l);
                    readNode(e, "InputPaste", w.InputPaste, l);
                    readNode(e, "Tip", w.Tip, l);
                    readFloat(e, "dragAniMoveSpeed", w.dragAniMoveSpeed);
                    readFloat(e, "pullMessageLimit", w.pullMessageLimit);
                    readFloat(e, "sensitive", w.sensitive);
                    readFloat(e, "offsetWithKeyboard", w.offsetWithKeyboard);
                    readInt(e, "chatDragThreshold", w.chatDragThreshold);
                    readFloat(e, "optionPanelHeight", w.optionPanelHeight);
                    readFloat(e, "posLimitDown", w.posLimitDown);
                    readFloat(e, "panelOffsetY", w.panelOffsetY);
                    readFloat(e, "horizontalOffset", w.horizontalOffset);
                }));
}

} // namespace zq::parlo
