// The chat protocol's encode and decode beside protobuf's own calls doing
// the same work, paired in one loop (no goal: shown for the cost of our
// layer), and envelopes per second over loopback.
#include "bench/common/paired.h"
#include "chat/protocol/net_client.h"
#include "chat/protocol/net_init.h"
#include "chat/protocol/pb_serialize.h"
#include "chat/protocol/request_builder.h"
#include "chat/protocol/schema/chat-message.pb.h"
#include "platform/base/log.h"
#include "tools/chat_peer/chat_peer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using namespace zq::parlo;

RequestBuilder::ChatMessage sampleMessage() {
    RequestBuilder::ChatMessage m;
    m.channelId = "C9_1";
    m.channelType = 1;
    m.content = "hello from the benchmark, a chat line of ordinary length";
    m.senderUserId = 1234567;
    m.sendLocalTime = 1700000000123;
    m.serverId = 3;
    m.extra = RequestBuilder::MentionsExtra({{1001, "abc"}}).SerializeAsString();
    return m;
}

// Encoding, paired (bench/common/paired.h): ours builds the request from
// plain values, wraps it in its envelope and serialises both; the baseline
// does the same with protobuf's generated setters and SerializeAsString.
void BM_EncodeChatMessage_OverProtobuf(benchmark::State& state) {
    const auto m = sampleMessage();
    std::size_t sink = 0;
    zq::bench::runPaired(
        state, 100,
        [&] {
            auto req = RequestBuilder::SendMessageRequest(m);
            auto env = RequestBuilder::Envelope("SendMessageReq", PBSerialize::Serialize(req), 7);
            std::string bytes = PBSerialize::Serialize(env);
            sink += bytes.size();
        },
        [&] {
            protobuf::SendMessageReq req;
            auto* c = req.mutable_commonpart();
            c->set_channelid(m.channelId);
            c->set_channeltype(m.channelType);
            c->set_content(m.content);
            c->set_type(m.type);
            c->set_senderuserid(m.senderUserId);
            c->set_sendlocaltime(m.sendLocalTime);
            c->set_serverid(m.serverId);
            if (m.receiverId != -1) c->set_receiverid(m.receiverId);
            if (m.extra) c->set_extra(*m.extra);
            protobuf::NetMsg env;
            env.set_msgid("SendMessageReq");
            env.set_msgdata(req.SerializeAsString());
            env.set_reqid(7);
            std::string bytes = env.SerializeAsString();
            sink += bytes.size();
        });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_EncodeChatMessage_OverProtobuf);

std::string sampleBytes() {
    auto req = RequestBuilder::SendMessageRequest(sampleMessage());
    return RequestBuilder::Envelope("SendMessageReq", req.SerializeAsString(), 7).SerializeAsString();
}

// Decoding, paired: the envelope and the request inside it, through our
// checked parse and through protobuf's ParseFromString.
void BM_DecodeChatMessage_OverProtobuf(benchmark::State& state) {
    const std::string bytes = sampleBytes();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t sink = 0;
    zq::bench::runPaired(
        state, 100,
        [&] {
            auto env = PBSerialize::DeSerialize<protobuf::NetMsg>(data, bytes.size(), 0, bytes.size());
            auto req = PBSerialize::DeSerialize<protobuf::SendMessageReq>(env.msgdata());
            sink += req.commonpart().content().size();
        },
        [&] {
            protobuf::NetMsg env;
            env.ParseFromString(bytes);
            protobuf::SendMessageReq req;
            req.ParseFromString(env.msgdata());
            sink += req.commonpart().content().size();
        });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_DecodeChatMessage_OverProtobuf);

// Envelopes per second over loopback: each sent envelope is echoed, so the
// rate holds for both directions at once.
void BM_LoopbackEcho(benchmark::State& state) {
    zq::EngineLog::instance().setConsole(false);
    zq::tools::ChatPeer peer({});
    std::atomic<long> received{0};
    NetClient::isConnecting = false;
    NetInit::Init(peer.url(), 9, 1, 1, [&](const protobuf::NetMsg& m) {
        if (m.msgid() == "LoginResultPush") NetInit::SetLoginSuccess();
        received.fetch_add(1);
    });
    while (received.load() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::string inner = RequestBuilder::SendMessageRequest(sampleMessage()).SerializeAsString();
    const long batch = 1000;
    long total = 0;
    for (auto _ : state) {
        long target = received.load() + batch;
        for (long i = 0; i < batch; ++i) NetInit::SendMsg(inner, "SendMessageReq");
        while (received.load() < target) std::this_thread::yield();
        total += batch;
    }
    state.counters["envelopes_per_s_each_way"] =
        benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
    NetInit::Exit();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}
BENCHMARK(BM_LoopbackEcho)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The paired ratios (ours over protobuf's own calls) are printed after the run.
int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
