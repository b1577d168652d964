#pragma once
#include "platform/base/clock.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace zq::parlo {

// Settings of the chat connection.
struct NetSettings {
    // The connect, TLS handshake and upgrade together; past it, the failure path.
    std::chrono::milliseconds connectTimeout{20000};
    // Keep-alive pings after this much silence; a peer silent for twice as
    // long counts as lost.
    std::chrono::milliseconds keepAliveInterval{5000};
    // One received message may not exceed this; past it, the failure path.
    std::size_t maxMessageBytes = std::size_t{16} << 20;
    // PEM file of trusted authorities for wss; empty: the system's store.
    std::string caFile;
    // Lines carrying chat content or envelope texts are written only when set.
    bool debugLog = false;
    // Wall clock for the sign time and the report throttle; null: the system's.
    std::shared_ptr<WallClock> clock;
};

} // namespace zq::parlo
