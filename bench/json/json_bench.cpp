// FastJson against RapidJSON on the same texts:
//  - a 1 MiB list of typed records: FastJson reads straight into the records;
//    RapidJSON parses into its document and the same records are filled by hand;
//  - a 2 MiB document of mixed values: FastJson's cursor steps over the whole
//    value (SkipValue); RapidJSON parses it into a document, and, as a
//    tree-free comparison, runs its SAX reader with a handler that does nothing;
//  - a 1 MiB list of placements built from the engine's own value kinds
//    (Vector3, Quaternion, Rect, Color, each a list of floats): FastJson reads
//    straight into them; RapidJSON parses and the same values are filled by hand.
// The record and placement reads run paired in one loop; their figure is
// RapidJSON's time over FastJson's (above 1: FastJson is faster; goal 1.2 or
// more). The skip and document cases are shown for scale.
#include "core/json/fast_json.h"
#include "bench/common/paired.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/reader.h>

#include <array>
#include <cstring>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// Both readers fill this type. The eight names in ZQ_JSON_RECORD must also appear in the chain of
// rapidRecords: a field added only here would fall through that chain without a Mismatch, and the
// two sides would no longer do the same work.
struct Offer {
    std::int32_t id = 0;
    std::string name;
    // The one member for which the hand mapping accepts null; a null in any other member throws
    // Mismatch there.
    std::optional<std::string> note;
    double price = 0;
    bool active = false;
    std::int64_t stamp = 0;
    std::vector<std::string> tags;
    std::vector<std::int32_t> stats;
    ZQ_JSON_RECORD(Offer, id, name, note, price, active, stamp, tags, stats)
};

// Any change to these six members must be matched in rapidPlacements, which takes the parts of
// each value by their position in a list of three or four floats.
struct Placement {
    std::int32_t id = 0;
    zq::Vector3 position;
    zq::Quaternion rotation;
    zq::Vector3 scale = zq::Vector3::one();
    zq::Rect bounds;
    zq::Color tint;
    ZQ_JSON_RECORD(Placement, id, position, rotation, scale, bounds, tint)
};

// A linear congruential step modulo 2^32 (unsigned wrap is intended), giving 0 to 16777215. The
// low 8 bits are dropped because they repeat quickly: multiplier and increment are both odd, so
// the lowest bit merely alternates, and callers test results with & 1 and % 3.
std::uint32_t next(std::uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// Steps of 1/64 from -1500 to 1624.984375 (199999 / 64 - 1500), each exact in a float.
float nextFloat(std::uint32_t& seed) { return static_cast<float>(next(seed) % 200000) / 64.0f - 1500.0f; }

// The text is built on the first call and kept for the life of the process. The fixed seed gives
// every later run the same draws.
const std::string& recordsText() {
    static const std::string text = [] {
        std::vector<Offer> offers;
        std::uint32_t seed = 7;
        std::string out;
        // Each pass adds 256 offers and serializes the whole list again, so the text is a complete
        // array whenever the size is tested. It ends at 1 MiB or more, over by less than one
        // batch.
        while (out.size() < (1u << 20)) {
            for (int k = 0; k < 256; ++k) {
                Offer o;
                o.id = static_cast<std::int32_t>(next(seed));
                // The quotes need escaping in JSON and the last letter is two UTF-8 bytes, so a
                // name exercises more than a plain ASCII copy.
                o.name = "offer \"" + std::to_string(next(seed) % 100000) + "\" caf\xC3\xA9";
                if (next(seed) % 3) o.note = "limited / weekly";
                o.price = (next(seed) % 1000000) / 100.0;
                o.active = next(seed) & 1;
                // Widened before the multiplication: the product reaches about 1.68e13, which
                // would wrap in 32 bits.
                o.stamp = static_cast<std::int64_t>(next(seed)) * 1000003;
                // The count is drawn once, 0 to 4, so empty lists occur too. A draw of 3 gives
                // tag3, tag2, tag1.
                for (std::uint32_t t = next(seed) % 5; t > 0; --t)
                    o.tags.push_back("tag" + std::to_string(t));
                // Up to 7 values from -10000 to 9999. The cast comes before the subtraction, since
                // unsigned arithmetic would wrap below zero.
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

// One large object under the keys key0, key1 and so on, each value drawn from six shapes. The text
// is appended by hand, so every case must add exactly one complete JSON value.
const std::string& mixedText() {
    static const std::string text = [] {
        std::uint32_t seed = 11;
        std::string out = "{";
        int n = 0;
        while (out.size() < (2u << 20)) {
            // Only the first member, where n is still 0, goes without a comma before it.
            if (n) out += ',';
            out += "\"key" + std::to_string(n++) + "\":";
            switch (next(seed) % 6) {
            case 0:
                out += std::to_string(static_cast<std::int32_t>(next(seed)));
                break;
            case 1:
                // Dividing by 7 fills all six decimals that to_string writes: 10 becomes 1.428571.
                out += std::to_string((next(seed) % 100000) / 7.0);
                break;
            case 2:
                out +=
                    "\"text with \\\"escapes\\\" \\u00e9 and \\n lines " + std::to_string(next(seed)) + "\"";
                break;
            case 3:
                out += next(seed) & 1 ? "true" : "null";
                break;
            case 4:
                // Covers an exponent, a negative number and empty containers in one short list.
                out += "[1,2.5,-3e-4,\"a\",false,null,[],{}]";
                break;
            default:
                // Containers nested four deep, so stepping over the value has to track more than
                // one level.
                out += "{\"x\":[{\"y\":" + std::to_string(next(seed)) + ",\"z\":[true,\"w\"]}],\"v\":-0.5}";
                break;
            }
        }
        out += '}';
        return out;
    }();
    return text;
}

// Grown in batches like recordsText, with its own seed.
const std::string& placementsText() {
    static const std::string text = [] {
        std::vector<Placement> placements;
        std::uint32_t seed = 13;
        std::string out;
        while (out.size() < (1u << 20)) {
            for (int k = 0; k < 256; ++k) {
                Placement p;
                p.id = static_cast<std::int32_t>(next(seed));
                // A braced list is evaluated left to right, so x, y and z take three successive
                // draws.
                p.position = {nextFloat(seed), nextFloat(seed), nextFloat(seed)};
                p.rotation = zq::Quaternion::euler(nextFloat(seed), nextFloat(seed), nextFloat(seed));
                // About half of the placements keep the default scale of one.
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

// The hand mapping checks what FastJson's typed read checks: each member's
// kind, a missing member keeps its default, an unknown one is passed over,
// and the list grows as it is read (no reservation from the parsed size).
// It walks each object's members once, picking the field by name, the
// fastest fair mapping (a FindMember per field walks the members again for
// every field).
struct Mismatch {};

// The length is compared first, which keeps memcmp within both strings and stops a prefix from
// matching.
bool named(const rapidjson::Value& name, const char* s, std::size_t n) {
    return name.GetStringLength() == n && std::memcmp(name.GetString(), s, n) == 0;
}
// sizeof counts the closing zero, so "id" gives 3 - 1 = 2 at compile time. This holds for a
// literal only; a pointer would give the size of the pointer.
#define ZQ_NAMED(name, lit) named(name, lit, sizeof(lit) - 1)

// A list shorter or longer than N is a Mismatch, so callers can index the result without further
// checks.
template <std::size_t N>
std::array<float, N> floatsOf(const rapidjson::Value& v) {
    std::array<float, N> out{};
    if (!v.IsArray() || v.Size() != N) throw Mismatch{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto& e = v[static_cast<rapidjson::SizeType>(i)];
        // Integers count as numbers here, so a whole value such as 64 passes whether or not it is
        // written with a fraction.
        if (!e.IsNumber()) throw Mismatch{};
        out[i] = e.GetFloat();
    }
    return out;
}

std::string stringOf(const rapidjson::Value& v) {
    if (!v.IsString()) throw Mismatch{};
    // Copies by length, so a zero character inside the string does not cut it short.
    return std::string(v.GetString(), v.GetStringLength());
}

// Returned records own their strings and lists, since doc and all it holds are destroyed on
// return.
std::vector<Offer> rapidRecords(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsArray()) throw Mismatch{};
    std::vector<Offer> offers;
    for (const auto& v : doc.GetArray()) {
        if (!v.IsObject()) throw Mismatch{};
        // The reference holds only until the next emplace_back, which may move the records; it is
        // not used beyond this pass.
        Offer& o = offers.emplace_back();
        // If a name occurs twice, the later scalar or string replaces the earlier one, while tags
        // and stats append to what is there.
        for (const auto& m : v.GetObject()) {
            const rapidjson::Value& k = m.name;
            const rapidjson::Value& x = m.value;
            if (ZQ_NAMED(k, "id")) {
                // IsInt is false for a fraction and for an integer outside 32 bits, so GetInt
                // cannot truncate.
                if (!x.IsInt()) throw Mismatch{};
                o.id = x.GetInt();
            } else if (ZQ_NAMED(k, "name")) {
                o.name = stringOf(x);
            } else if (ZQ_NAMED(k, "note")) {
                if (!x.IsNull()) o.note = stringOf(x);
            } else if (ZQ_NAMED(k, "price")) {
                if (!x.IsNumber()) throw Mismatch{};
                o.price = x.GetDouble();
            } else if (ZQ_NAMED(k, "active")) {
                if (!x.IsBool()) throw Mismatch{};
                o.active = x.GetBool();
            } else if (ZQ_NAMED(k, "stamp")) {
                if (!x.IsInt64()) throw Mismatch{};
                o.stamp = x.GetInt64();
            } else if (ZQ_NAMED(k, "tags")) {
                if (!x.IsArray()) throw Mismatch{};
                for (const auto& t : x.GetArray()) o.tags.push_back(stringOf(t));
            } else if (ZQ_NAMED(k, "stats")) {
                if (!x.IsArray()) throw Mismatch{};
                for (const auto& t : x.GetArray()) {
                    if (!t.IsInt()) throw Mismatch{};
                    o.stats.push_back(t.GetInt());
                }
            }
        }
    }
    return offers;
}

// Same walk as rapidRecords, but with fixed-size float lists, so this case weighs number parsing
// more than strings.
std::vector<Placement> rapidPlacements(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsArray()) throw Mismatch{};
    std::vector<Placement> placements;
    for (const auto& v : doc.GetArray()) {
        if (!v.IsObject()) throw Mismatch{};
        Placement& p = placements.emplace_back();
        for (const auto& m : v.GetObject()) {
            const rapidjson::Value& k = m.name;
            const rapidjson::Value& x = m.value;
            if (ZQ_NAMED(k, "id")) {
                if (!x.IsInt()) throw Mismatch{};
                p.id = x.GetInt();
            } else if (ZQ_NAMED(k, "position")) {
                const auto f = floatsOf<3>(x);
                p.position = {f[0], f[1], f[2]};
            } else if (ZQ_NAMED(k, "rotation")) {
                const auto f = floatsOf<4>(x);
                p.rotation = {f[0], f[1], f[2], f[3]};
            } else if (ZQ_NAMED(k, "scale")) {
                const auto f = floatsOf<3>(x);
                p.scale = {f[0], f[1], f[2]};
            } else if (ZQ_NAMED(k, "bounds")) {
                const auto f = floatsOf<4>(x);
                p.bounds = {f[0], f[1], f[2], f[3]};
            } else if (ZQ_NAMED(k, "tint")) {
                const auto f = floatsOf<4>(x);
                p.tint = {f[0], f[1], f[2], f[3]};
            }
        }
    }
    return placements;
}
#undef ZQ_NAMED

// The ratio printed is RapidJSON's time over FastJson's: above 1 FastJson is
// the faster by that factor.
template <class Fast, class Rapid>
void pairReads(benchmark::State& state, std::size_t bytes, Fast&& fast, Rapid&& rapid) {
    // A lower bound, because the ratio is RapidJSON over FastJson and larger is better.
    zq::bench::goalAtLeast(state, 1.2);
    try {
        // The order sets the direction of the ratio: the first callable is measured against the
        // second, so swapping them would invert the figure and the meaning of the goal.
        zq::bench::runPaired(state, 1, rapid, fast);
    } catch (const Mismatch&) {
        state.SkipWithError("the hand mapping found a mismatch");
    }
    // Twice the bytes, as both readers go through the text in an iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes * 2));
}

// The text is fetched before the pairing starts, so building it is not timed. Each lambda also
// destroys its records before it returns, so freeing them counts for both sides.
void BM_Records_RapidOverFast(benchmark::State& state) {
    const std::string& text = recordsText();
    pairReads(
        state, text.size(),
        [&] {
            auto offers = zq::FastJson::Deserialize<std::vector<Offer>>(text);
            benchmark::DoNotOptimize(offers.data());
        },
        [&] {
            auto offers = rapidRecords(text);
            benchmark::DoNotOptimize(offers.data());
        });
}

void BM_Placements_RapidOverFast(benchmark::State& state) {
    const std::string& text = placementsText();
    pairReads(
        state, text.size(),
        [&] {
            auto placements = zq::FastJson::Deserialize<std::vector<Placement>>(text);
            benchmark::DoNotOptimize(placements.data());
        },
        [&] {
            auto placements = rapidPlacements(text);
            benchmark::DoNotOptimize(placements.data());
        });
}

void BM_FastJson_MixedSkip(benchmark::State& state) {
    const std::string& text = mixedText();
    for (auto _ : state) {
        // A new parser each time, since the last one has moved past the value. The whole text is
        // one object, so a single SkipValue covers it.
        zq::FastJson::JsonParser p(text);
        p.SkipValue();
        benchmark::DoNotOptimize(p.offset());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_RapidJson_MixedDocument(benchmark::State& state) {
    const std::string& text = mixedText();
    for (auto _ : state) {
        // Made inside the loop, so allocating and freeing the tree is part of the figure.
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        if (doc.HasParseError()) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc.MemberCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_RapidJson_MixedSax(benchmark::State& state) {
    const std::string& text = mixedText();
    for (auto _ : state) {
        rapidjson::Reader reader;
        // The handler's events do nothing but let parsing go on. The reader still decodes strings
        // and converts numbers, work that building no tree does not remove.
        rapidjson::BaseReaderHandler<> handler;
        // StringStream finds the end by the closing zero, hence c_str().
        rapidjson::StringStream in(text.c_str());
        auto r = reader.Parse(in, handler);
        if (r.IsError()) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(r.Offset());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_Records_RapidOverFast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Placements_RapidOverFast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastJson_MixedSkip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJson_MixedDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJson_MixedSax)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
