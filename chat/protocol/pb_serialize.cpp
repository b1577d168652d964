/*
 * Writes messages to protobuf bytes, supplies their type names without the package, and logs a
 * parse failure before throwing it to the caller of DeSerialize as PBParseError.
 */
#include "chat/protocol/pb_serialize.h"

#include "platform/base/log.h"

namespace zq::parlo {

std::string PBSerialize::Serialize(const google::protobuf::MessageLite& message) {
    std::string out;
    message.SerializeToString(&out);
    return out;
}

const std::string& PBSerialize::TypeName(const google::protobuf::Message& message) {
    return message.GetDescriptor()->name();
}

void PBSerialize::fail(const std::string& type, const char* why) {
    PBParseError error("cannot parse " + type + ": " + why);
    EngineLog::instance().error(error.what());
    throw error;
}

} // namespace zq::parlo
