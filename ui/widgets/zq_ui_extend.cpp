/*
 * Listens for the language event from start until destruction and rewrites the object's text each
 * time it fires. ChangeSelfText picks the text component and passes it to SetText or SetTMP. Both
 * call GetLang, which reads the settings from the ZqUIExtend on that text's own object.
 */
#include "ui/widgets/zq_ui_extend.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/language/zq_language.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/rich_text.h"
#include "ui/widgets/zq_text_components.h"

namespace zq {

namespace {

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the searched
    // string is not replaced again.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

} // namespace

void ZqUIExtend::start() {
    ZqEventMgr::Instance().Register(ZqEventType::LANGUAGE_MODIFIED, EventNoneHandler::of(this, &ZqUIExtend::ChangeSelfText));
    registered_ = true;
}

void ZqUIExtend::onDestroy() {
    if (!registered_) return;
    registered_ = false;
    // TryInstance with a null check lets teardown go on when there is no event manager left.
    if (ZqEventMgr* bus = ZqEventMgr::TryInstance())
        bus->Unregister(ZqEventType::LANGUAGE_MODIFIED, EventNoneHandler::of(this, &ZqUIExtend::ChangeSelfText));
}

std::string ZqUIExtend::GetLang(Transform* transText) {
    ZqUIExtend* ext = transText ? transText->gameObject().getComponent<ZqUIExtend>() : nullptr;
    if (!ext) return {};
    std::string s = ext->fixedLangKey;
    if (s.empty()) return s;
    if (s.find('[') != std::string::npos) {
        // The pieces between the closing brackets name the keys; the last
        // piece follows the last key.
        std::vector<std::string> pieces;
        // The keys are cut from the untouched fixedLangKey while s is being changed, so brackets
        // inside a translation cannot add keys.
        std::size_t from = 0;
        for (std::size_t at; (at = ext->fixedLangKey.find(']', from)) != std::string::npos; from = at + 1)
            pieces.push_back(ext->fixedLangKey.substr(from, at - from));
        // For "[GO] / [BACK]" the pieces are "[GO" and " / [BACK"; what follows each opening
        // bracket gives the names GO and BACK.
        for (const std::string& piece : pieces) {
            const std::size_t open = piece.find('[');
            const std::string name = open == std::string::npos ? piece : piece.substr(open + 1);
            replaceAll(s, "[" + name + "]", ZqLanguage::GetLangCustom(name, false));
        }
    } else {
        s = ZqLanguage::GetLangCustom(s, false);
    }
    // Upper case comes last, so keys are looked up in their own spelling and only the result
    // changes.
    if (ext->needToUppercase) s = ZqLanguage::ToUpper(s);
    return s;
}

void ZqUIExtend::SetText(Text* txt) {
    if (txt) txt->text = GetLang(&txt->transform());
}

void ZqUIExtend::SetTMP(RichText* tmpText) {
    if (tmpText) tmpText->text = GetLang(&tmpText->transform());
}

void ZqUIExtend::ChangeSelfText() {
    if (Text* t = plainTextOf(gameObject())) SetText(t);
    else if (RichText* r = gameObject().getComponent<RichText>()) SetTMP(r);
    else EngineLog::instance().error("找不到字体组件: " + gameObject().name());
}

} // namespace zq
