#pragma once
#include "chat/protocol/schema/msg-wrapper.pb.h"

#include <google/protobuf/message.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace zq::parlo {

class PBParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Protobuf bytes of a message and back. Stateless.
class PBSerialize {
public:
    static std::string Serialize(const google::protobuf::MessageLite& message);

    // Parses bytes [offset, offset + length) of the packet as a T. A bad range
    // or bad bytes are logged and thrown as PBParseError.
    template <class T>
    static T DeSerialize(const std::uint8_t* packet, std::size_t packetSize, std::size_t offset,
                         std::size_t length) {
        T message;
        if (offset > packetSize || length > packetSize - offset)
            fail(T::descriptor()->name(), "range outside the packet");
        if (!message.ParseFromArray(packet + offset, static_cast<int>(length)))
            fail(T::descriptor()->name(), "malformed bytes");
        return message;
    }

    template <class T>
    static T DeSerialize(const std::string& bytes) {
        return DeSerialize<T>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 0,
                              bytes.size());
    }

    // The short type name the envelope carries ("SendMessageReq").
    static const std::string& TypeName(const google::protobuf::Message& message);

private:
    [[noreturn]] static void fail(const std::string& type, const char* why);
};

} // namespace zq::parlo
