// FastJson against RapidJSON on the same texts:
//  - a 1 MiB list of typed records: FastJson reads straight into the records;
//    RapidJSON parses into its document and the same records are filled by hand;
//  - a 2 MiB document of mixed values: FastJson's cursor steps over the whole
//    value (SkipValue); RapidJSON parses it into a document, and, as a
//    tree-free comparison, runs its SAX reader with a handler that does nothing;
//  - a 1 MiB list of placements built from the engine's own value kinds
//    (Vector3, Quaternion, Rect, Color, each a list of floats): FastJson reads
//    straight into them; RapidJSON parses and the same values are filled by hand.
// The figure is the ratio of the times of each pair (bytes per second shown).
#include "core/json/fast_json.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/reader.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Offer {
    std::int32_t id = 0;
    std::string name;
    std::optional<std::string> note;
    double price = 0;
    bool active = false;
    std::int64_t stamp = 0;
    std::vector<std::string> tags;
    std::vector<std::int32_t> stats;
    ZQ_JSON_RECORD(Offer, id, name, note, price, active, stamp, tags, stats)
};

struct Placement {
    std::int32_t id = 0;
    zq::Vector3 position;
    zq::Quaternion rotation;
    zq::Vector3 scale = zq::Vector3::one();
    zq::Rect bounds;
    zq::Color tint;
    ZQ_JSON_RECORD(Placement, id, position, rotation, scale, bounds, tint)
};

std::uint32_t next(std::uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

float nextFloat(std::uint32_t& seed) { return static_cast<float>(next(seed) % 200000) / 64.0f - 1500.0f; }

const std::string& recordsText()
{
    static const std::string text = [] {
        std::vector<Offer> offers;
        std::uint32_t seed = 7;
        std::string out;
        while (out.size() < (1u << 20)) {
            for (int k = 0; k < 256; ++k) {
                Offer o;
                o.id = static_cast<std::int32_t>(next(seed));
                o.name = "offer \"" + std::to_string(next(seed) % 100000) + "\" caf\xC3\xA9";
                if (next(seed) % 3) o.note = "limited / weekly";
                o.price = (next(seed) % 1000000) / 100.0;
                o.active = next(seed) & 1;
                o.stamp = static_cast<std::int64_t>(next(seed)) * 1000003;
                for (std::uint32_t t = next(seed) % 5; t > 0; --t) o.tags.push_back("tag" + std::to_string(t));
                for (std::uint32_t t = next(seed) % 8; t > 0; --t)
                    o.stats.push_back(static_cast<std::int32_t>(next(seed) % 20000) - 10000);
                offers.push_back(std::move(o));
            }
            out = zq::FastJson::Serialize(offers);
        }
        return out;
    }();
    return text;
}

const std::string& mixedText()
{
    static const std::string text = [] {
        std::uint32_t seed = 11;
        std::string out = "{";
        int n = 0;
        while (out.size() < (2u << 20)) {
            if (n) out += ',';
            out += "\"key" + std::to_string(n++) + "\":";
            switch (next(seed) % 6) {
            case 0: out += std::to_string(static_cast<std::int32_t>(next(seed))); break;
            case 1: out += std::to_string((next(seed) % 100000) / 7.0); break;
            case 2: out += "\"text with \\\"escapes\\\" \\u00e9 and \\n lines " + std::to_string(next(seed)) + "\""; break;
            case 3: out += next(seed) & 1 ? "true" : "null"; break;
            case 4:
                out += "[1,2.5,-3e-4,\"a\",false,null,[],{}]";
                break;
            default:
                out += "{\"x\":[{\"y\":" + std::to_string(next(seed)) + ",\"z\":[true,\"w\"]}],\"v\":-0.5}";
                break;
            }
        }
        out += '}';
        return out;
    }();
    return text;
}

const std::string& placementsText()
{
    static const std::string text = [] {
        std::vector<Placement> placements;
        std::uint32_t seed = 13;
        std::string out;
        while (out.size() < (1u << 20)) {
            for (int k = 0; k < 256; ++k) {
                Placement p;
                p.id = static_cast<std::int32_t>(next(seed));
                p.position = {nextFloat(seed), nextFloat(seed), nextFloat(seed)};
                p.rotation = zq::Quaternion::euler(nextFloat(seed), nextFloat(seed), nextFloat(seed));
                if (next(seed) & 1) p.scale = {2, 2, 0.5f};
                p.bounds = {nextFloat(seed), nextFloat(seed), 64, 32};
                p.tint = {(next(seed) % 256) / 255.0f, 0.5f, 0.25f, 1};
                placements.push_back(p);
            }
            out = zq::FastJson::Serialize(placements);
        }
        return out;
    }();
    return text;
}

template <std::size_t N>
std::array<float, N> floatsOf(const rapidjson::Value& v)
{
    std::array<float, N> out{};
    if (!v.IsArray() || v.Size() != N) return out;
    for (std::size_t i = 0; i < N; ++i) out[i] = v[static_cast<rapidjson::SizeType>(i)].GetFloat();
    return out;
}

void BM_FastJson_Records(benchmark::State& state)
{
    const std::string& text = recordsText();
    for (auto _ : state) {
        auto offers = zq::FastJson::Deserialize<std::vector<Offer>>(text);
        benchmark::DoNotOptimize(offers.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_RapidJson_Records(benchmark::State& state)
{
    const std::string& text = recordsText();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        if (doc.HasParseError() || !doc.IsArray()) state.SkipWithError("parse failed");
        std::vector<Offer> offers;
        offers.reserve(doc.Size());
        for (const auto& v : doc.GetArray()) {
            Offer& o = offers.emplace_back();
            o.id = v["id"].GetInt();
            o.name.assign(v["name"].GetString(), v["name"].GetStringLength());
            if (const auto& note = v["note"]; note.IsString()) o.note.emplace(note.GetString(), note.GetStringLength());
            o.price = v["price"].GetDouble();
            o.active = v["active"].GetBool();
            o.stamp = v["stamp"].GetInt64();
            for (const auto& t : v["tags"].GetArray()) o.tags.emplace_back(t.GetString(), t.GetStringLength());
            for (const auto& s : v["stats"].GetArray()) o.stats.push_back(s.GetInt());
        }
        benchmark::DoNotOptimize(offers.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_FastJson_Placements(benchmark::State& state)
{
    const std::string& text = placementsText();
    for (auto _ : state) {
        auto placements = zq::FastJson::Deserialize<std::vector<Placement>>(text);
        benchmark::DoNotOptimize(placements.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_RapidJson_Placements(benchmark::State& state)
{
    const std::string& text = placementsText();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        if (doc.HasParseError() || !doc.IsArray()) state.SkipWithError("parse failed");
        std::vector<Placement> placements;
        placements.reserve(doc.Size());
        for (const auto& v : doc.GetArray()) {
            Placement& p = placements.emplace_back();
            p.id = v["id"].GetInt();
            const auto pos = floatsOf<3>(v["position"]);
            p.position = {pos[0], pos[1], pos[2]};
            const auto rot = floatsOf<4>(v["rotation"]);
            p.rotation = {rot[0], rot[1], rot[2], rot[3]};
            const auto scale = floatsOf<3>(v["scale"]);
            p.scale = {scale[0], scale[1], scale[2]};
            const auto bounds = floatsOf<4>(v["bounds"]);
            p.bounds = {bounds[0], bounds[1], bounds[2], bounds[3]};
            const auto tint = floatsOf<4>(v["tint"]);
            p.tint = {tint[0], tint[1], tint[2], tint[3]};
        }
        benchmark::DoNotOptimize(placements.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_FastJson_MixedSkip(benchmark::State& state)
{
    const std::string& text = mixedText();
    for (auto _ : state) {
        zq::FastJson::JsonParser p(text);
        p.SkipValue();
        benchmark::DoNotOptimize(p.offset());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_RapidJson_MixedDocument(benchmark::State& state)
{
    const std::string& text = mixedText();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        if (doc.HasParseError()) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc.MemberCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_RapidJson_MixedSax(benchmark::State& state)
{
    const std::string& text = mixedText();
    for (auto _ : state) {
        rapidjson::Reader reader;
        rapidjson::BaseReaderHandler<> handler;
        rapidjson::StringStream in(text.c_str());
        auto r = reader.Parse(in, handler);
        if (r.IsError()) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(r.Offset());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_FastJson_Records)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJson_Records)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastJson_Placements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJson_Placements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastJson_MixedSkip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJson_MixedDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJson_MixedSax)->Unit(benchmark::kMillisecond);

} // namespace
