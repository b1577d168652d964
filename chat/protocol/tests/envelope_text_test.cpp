/*
 * Checks the JSON text of envelopes and the byte-range parsing of PBSerialize against literal
 * results. Messages are built with RequestBuilder::Envelope, then rendered to text or wrapped in
 * padding and parsed back.
 */
#include "chat/protocol/envelope_text.h"
#include "chat/protocol/pb_serialize.h"
#include "chat/protocol/request_builder.h"
#include "chat/protocol/schema/misc.pb.h"
#include "platform/base/log.h"

#include <gtest/gtest.h>

namespace zq::parlo {
namespace {

TEST(EnvelopeText, InnerMessageDecodedByName) {
    protobuf::MutedPush p;
    p.set_uid(42);
    // The 64-bit fields come out as quoted strings, while the 32-bit reqId stays a number.
    p.set_duration(-1);
    auto env = RequestBuilder::Envelope("MutedPush", p.SerializeAsString(), -1);
    EXPECT_EQ(EnvelopeText::EnvelopeJson(env),
              R"({"msgId":"MutedPush","msgData":{"uid":"42","duration":"-1"},"reqId":-1})");

    // With no type to decode by, the inner bytes appear as base64: 0x01 becomes AQ==.
    auto unknown = RequestBuilder::Envelope("NoSuchType", "\x01", 3);
    EXPECT_EQ(EnvelopeText::EnvelopeJson(unknown), R"({"msgId":"NoSuchType","msgData":"AQ==","reqId":3})");

    protobuf::CommonResult r;
    r.set_opcode(protobuf::Mute);
    EXPECT_EQ(EnvelopeText::MessageJson(r), R"({"opCode":"Mute"})");
}

TEST(PBSerialize, RangesAndErrors) {
    auto env = RequestBuilder::Envelope("ConfigReq", "abc", 1);
    std::string bytes = "xx" + PBSerialize::Serialize(env) + "yy";
    auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // Offset 2 and length size - 4 cut off both paddings.
    auto back = PBSerialize::DeSerialize<protobuf::NetMsg>(data, bytes.size(), 2, bytes.size() - 4);
    EXPECT_EQ(back.msgid(), "ConfigReq");
    EXPECT_EQ(PBSerialize::TypeName(back), "NetMsg");

    LogCapture capture;
    // Three bytes end on a tag without its length.
    EXPECT_THROW(PBSerialize::DeSerialize<protobuf::NetMsg>(data, bytes.size(), 0, 3), PBParseError);
    // From offset 4 this length overruns the buffer.
    EXPECT_THROW(PBSerialize::DeSerialize<protobuf::NetMsg>(data, bytes.size(), 4, bytes.size()),
                 PBParseError);
    EXPECT_EQ(capture.count(LogLevel::Error), 2u);
}

} // namespace
} // namespace zq::parlo
