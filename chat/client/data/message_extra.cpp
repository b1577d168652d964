/*
 * Builds a message extra in one of four variants. Each factory takes its payload by value, moves
 * it into the matching optional and sets type_ along with it, so the two agree and the other
 * optionals stay empty.
 */
#include "chat/client/data/message_extra.h"

namespace zq::parlo {

MessageExtra MessageExtra::Invite(GameInvite v) {
    MessageExtra e;
    e.type_ = MessageExtraType::GAME_INVITE;
    e.inviteInfo = std::move(v);
    return e;
}

MessageExtra MessageExtra::Mentions(std::vector<AtInfo> v) {
    MessageExtra e;
    e.type_ = MessageExtraType::AT_INFO;
    e.atInfos = std::move(v);
    return e;
}

MessageExtra MessageExtra::Image(ImageInfo v) {
    MessageExtra e;
    e.type_ = MessageExtraType::IMAGE_INFO;
    e.imageInfo = std::move(v);
    return e;
}

MessageExtra MessageExtra::ReplaceWords(std::vector<TextWord> v) {
    MessageExtra e;
    e.type_ = MessageExtraType::COMMON_REPLACE_WORD;
    e.commonReplaceWord = std::move(v);
    return e;
}

} // namespace zq::parlo
