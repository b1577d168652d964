/*
 * Turns protobuf messages into JSON text for the log. For an envelope, the msgid is looked up
 * among the schema types linked into the program, the msgdata bytes are parsed into a new message
 * of that type, and both are written as one object. When the lookup or the parse fails, the
 * envelope itself is printed instead. No state is kept between calls.
 */
#include "chat/protocol/envelope_text.h"

#include "chat/protocol/schema/channel.pb.h"
#include "chat/protocol/schema/chat-message.pb.h"
#include "chat/protocol/schema/extra.pb.h"
#include "chat/protocol/schema/login.pb.h"
#include "chat/protocol/schema/misc.pb.h"
#include "chat/protocol/schema/user.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/util/json_util.h>

#include <memory>

namespace zq::parlo {

namespace {
std::string toJson(const google::protobuf::Message& message) {
    google::protobuf::util::JsonPrintOptions options;
    options.preserve_proto_field_names = true;
    std::string out;
    auto status = google::protobuf::util::MessageToJsonString(message, &out, options);
    // A failed conversion also returns text that starts with a brace, so callers need no error
    // path.
    if (!status.ok()) return "{\"error\":\"" + std::string(status.message()) + "\"}";
    return out;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    // Reading bytes as unsigned keeps UTF-8 bytes from 0x80 up out of the control branch, where a
    // negative char would land.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}
} // namespace

std::string EnvelopeText::MessageJson(const google::protobuf::Message& message) { return toJson(message); }

std::string EnvelopeText::EnvelopeJson(const protobuf::NetMsg& envelope) {
    // Touch every file so that its descriptors are in the generated pool.
    (void)protobuf::LoginResultPush::descriptor();
    (void)protobuf::ConfigReq::descriptor();
    (void)protobuf::SendMessageReq::descriptor();
    (void)protobuf::InitPush::descriptor();
    (void)protobuf::MutedPush::descriptor();
    (void)protobuf::MessageExtraInfo::descriptor();

    const auto* pool = google::protobuf::DescriptorPool::generated_pool();
    // A dotted msgid would reach a nested type or subpackage, so it is treated as unknown; the
    // pool returns null for a name it lacks.
    const auto* type = envelope.msgid().find('.') == std::string::npos
                           ? pool->FindMessageTypeByName("protobuf." + envelope.msgid())
                           : nullptr;
    if (type) {
        const auto* prototype = google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
        // The factory keeps the prototype, but the message from New belongs to the caller.
        std::unique_ptr<google::protobuf::Message> inner(prototype->New());
        if (inner->ParseFromString(envelope.msgdata())) {
            std::string out = "{\"msgId\":" + quoted(envelope.msgid());
            out += ",\"msgData\":" + toJson(*inner);
            if (envelope.reqid() != 0) out += ",\"reqId\":" + std::to_string(envelope.reqid());
            return out + "}";
        }
    }
    return toJson(envelope);
}

} // namespace zq::parlo
