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

// Ours: build the request from plain values, wrap it in its envelope, serialise.
void BM_EncodeChatMessage(benchmark::State& state) {
    auto m = sampleMessage();
    for (auto _ : state) {
        auto req = RequestBuilder::SendMessageRequest(m);
        auto env = RequestBuilder::Envelope("SendMessageReq", PBSerialize::Serialize(req), 7);
        std::string bytes = PBSerialize::Serialize(env);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_EncodeChatMessage);

// protobuf's own serialisation of the same two ready messages.
void BM_ProtobufSerialize(benchmark::State& state) {
    auto req = RequestBuilder::SendMessageRequest(sampleMessage());
    auto env = RequestBuilder::Envelope("SendMessageReq", req.SerializeAsString(), 7);
    for (auto _ : state) {
        std::string inner = req.SerializeAsString();
        std::string bytes = env.SerializeAsString();
        benchmark::DoNotOptimize(inner);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ProtobufSerialize);

std::string sampleBytes() {
    auto req = RequestBuilder::SendMessageRequest(sampleMessage());
    return RequestBuilder::Envelope("SendMessageReq", req.SerializeAsString(), 7).SerializeAsString();
}

void BM_DecodeChatMessage(benchmark::State& state) {
    std::string bytes = sampleBytes();
    auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (auto _ : state) {
        auto env = PBSerialize::DeSerialize<protobuf::NetMsg>(data, bytes.size(), 0, bytes.size());
        auto req = PBSerialize::DeSerialize<protobuf::SendMessageReq>(env.msgdata());
        benchmark::DoNotOptimize(req);
    }
}
BENCHMARK(BM_DecodeChatMessage);

void BM_ProtobufParse(benchmark::State& state) {
    std::string bytes = sampleBytes();
    for (auto _ : state) {
        protobuf::NetMsg env;
        env.ParseFromString(bytes);
        protobuf::SendMessageReq req;
        req.ParseFromString(env.msgdata());
        benchmark::DoNotOptimize(req);
    }
}
BENCHMARK(BM_ProtobufParse);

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

// The ratios to protobuf's own calls are the figures: printed after the run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    struct Reporter : benchmark::ConsoleReporter {
        std::map<std::string, double> ns;
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const auto& r : runs) ns[r.benchmark_name()] = r.GetAdjustedCPUTime();
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* a, const char* b) {
        if (reporter.ns.count(a) && reporter.ns.count(b) && reporter.ns[b] > 0)
            std::printf("%s / %s = %.2f\n", a, b, reporter.ns[a] / reporter.ns[b]);
    };
    ratio("BM_EncodeChatMessage", "BM_ProtobufSerialize");
    ratio("BM_DecodeChatMessage", "BM_ProtobufParse");
    benchmark::Shutdown();
    return 0;
}
