#pragma once
#include "chat/protocol/schema/msg-wrapper.pb.h"

#include <google/protobuf/message.h>

#include <string>

namespace zq::parlo {

// Diagnostic texts in the protobuf JSON form: field names as in the schema,
// enum values by name. They carry chat content, so callers write them at
// debug level only.
class EnvelopeText {
public:
    static std::string MessageJson(const google::protobuf::Message& message);

    // The envelope with its inner message decoded by msgId when the schema
    // knows the name and the bytes parse: {"msgId":..,"reqId":..,"msgData":{..}};
    // otherwise msgData stays the standard base64 text.
    static std::string EnvelopeJson(const protobuf::NetMsg& envelope);
};

} // namespace zq::parlo
