/*
 * Checks the plain chat records by themselves, with no stores or event bus: how channel keys
 * compare, how messages are ordered and copied, and what titles and text words print.
 */
#include "chat/client/data/c_channel_info.h"
#include "chat/client/data/c_message.h"
#include "chat/client/data/user_title.h"

#include <gtest/gtest.h>

namespace zq::parlo {
namespace {

TEST(ChatRecords, KeysCompareByAllFourFields) {
    // A key built without text equals one built with an empty text, and the last check wants equal
    // hashes for them too, as hashed containers require.
    EXPECT_EQ(ChannelKey(ChannelType::WORLD), ChannelKey(ChannelType::WORLD, ""));
    EXPECT_NE(ChannelKey(ChannelType::PRIVATE_CHAT, std::int64_t{7}),
              ChannelKey(ChannelType::PRIVATE_CHAT, std::int64_t{8}));
    ChannelKey a(ChannelType::LANGUAGE), b(ChannelType::LANGUAGE);
    a.extraInfo = "EN";
    b.extraInfo = "FR";
    EXPECT_NE(a, b);
    EXPECT_EQ(ChannelKey(ChannelType::WORLD).Hash(), ChannelKey(ChannelType::WORLD, "").Hash());
}

TEST(ChatRecords, MessageOrderAndCopies) {
    ChannelKey w(ChannelType::WORLD);
    MessageSet set;
    EXPECT_TRUE(set.insert(CloneMessage(CMessage::FromServer("a", 2, 10, 1, w, MessageType::Text))).second);
    EXPECT_TRUE(set.insert(CloneMessage(CMessage::FromServer("b", 1, 10, 1, w, MessageType::Text))).second);
    // Both messages carry time 10, so the lower id decides: "b" with id 1 comes before "a" with id
    // 2, although it was inserted later.
    EXPECT_EQ((*set.begin())->message, "b");
    // Two pending messages of one millisecond are one element of a message set...
    EXPECT_TRUE(set.insert(CloneMessage(CMessage::Pending("p", 1, 5, w, MessageType::Text))).second);
    EXPECT_FALSE(set.insert(CloneMessage(CMessage::Pending("q", 2, 5, w, MessageType::Text))).second);
    // ...but two of a pending set.
    PendingSet pending;
    pending.insert(CloneMessage(CMessage::Pending("p", 1, 5, w, MessageType::Text)));
    EXPECT_TRUE(pending.insert(CloneMessage(CMessage::Pending("q", 2, 5, w, MessageType::Text))).second);

    CMessage m = CMessage::FromServer("x", 3, 1, 1, w, MessageType::Text);
    m.messageExtra = std::make_shared<MessageExtra>(MessageExtra::Mentions({{9, "Ann"}}));
    // A display copy drops a mentions extra but keeps replace words, and keeps those as a separate
    // object, so changing the copy's extra leaves the original alone.
    EXPECT_FALSE(CMessage::CopyOf(m).messageExtra);
    m.messageExtra = std::make_shared<MessageExtra>(MessageExtra::ReplaceWords({TextWord("w")}));
    auto c = CMessage::CopyOf(m);
    ASSERT_TRUE(c.messageExtra);
    EXPECT_NE(c.messageExtra.get(), m.messageExtra.get());
    EXPECT_EQ(c.messageExtra->commonReplaceWord->at(0).text, "w");

    CMessage confirmed = CMessage::FromServer("x", 3, 1, 1, w, MessageType::Text);
    CMessage pend = CMessage::Pending("x", 4, 1, w, MessageType::Text);
    // Text and time are the same, yet a confirmed and a pending message do not count as equal.
    EXPECT_FALSE(confirmed.Equals(pend));
}

TEST(ChatRecords, TitleAndWordTexts) {
    UserTitle t{"Hero", 1000};
    // The end time is exclusive: the title shows at 999 and is gone at 1000.
    EXPECT_EQ(t.ToString(999), "Hero");
    EXPECT_EQ(t.ToString(1000), "");
    EXPECT_EQ(t.GetLeftTimeM(999), 1.0f);
    TextWord w;
    EXPECT_EQ(w.textType, 1);
    // A default word has no text at all, which is not the same as an empty one.
    EXPECT_FALSE(w.text);
    EXPECT_EQ(TextWord("a", 2, "red").ToString(), "TextWord: text= a textType= 2 textColor= red");
}

} // namespace
} // namespace zq::parlo
