#include "chat/protocol/envelope_text.h"
#include "chat/protocol/net_client.h"
#include "chat/protocol/schema/msg-wrapper.pb.h"
#include "platform/base/log.h"

#include <cstdlib>

// The receive path of one message: the envelope parse with its handler
// dispatch and the diagnostic text of whatever parsed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        zq::EngineLog::instance().setConsole(false);
        return true;
    }();
    (void)quiet;
    static auto client = std::make_shared<zq::parlo::NetClient>("ws://127.0.0.1:1/");
    static int handled = 0;
    client->RegisterHandleData([](const protobuf::NetMsg& m) {
        ++handled;
        std::string text = zq::parlo::EnvelopeText::EnvelopeJson(m);
        if (text.empty() || text.front() != '{') std::abort();
        // A parsed envelope serialises back to bytes that parse the same.
        protobuf::NetMsg again;
        if (!again.ParseFromString(m.SerializeAsString()) || again.msgid() != m.msgid()) std::abort();
    });
    client->HandleResp(data, size, 0, size);
    return 0;
}
