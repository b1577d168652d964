// Feeds arbitrary bytes to the cursor and to the typed readers: any outcome
// but a JsonError (or a crash, leak or undefined behaviour) is a bug.
#include "core/json/fast_json.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class Kind { A, B };
ZQ_JSON_ENUM(Kind, A, B)

struct Item {
    std::int32_t id = 0;
    std::optional<std::string> name;
    std::vector<double> values;
    std::map<std::string, std::uint8_t> counts;
    zq::MultiArray<std::int16_t, 2> grid;
    zq::MultiArray<std::int64_t, 3> cube;
    Kind kind = Kind::A;
    zq::Color32 colour;
    zq::Vector3 position;
    zq::Quaternion rotation;
    zq::Rect area;
    zq::Color tint;
    zq::DateTime when;
    zq::json::Hash128 hash;
    std::vector<std::unique_ptr<Item>> children;
    ZQ_JSON_RECORD(Item, id, name, values, counts, grid, cube, kind, colour, position, rotation, area, tint,
                   when, hash, children)
};

template <class T>
void tryRead(std::string_view text) {
    try {
        const T value = zq::FastJson::Deserialize<T>(text);
        // Whatever was read must be writable and read back.
        const std::string again = zq::FastJson::Serialize(value);
        (void)zq::FastJson::Deserialize<T>(again);
    } catch (const zq::JsonError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zq::EngineLog::instance().setConsole(false);
    try {
        zq::FastJson::JsonParser p(text);
        p.SkipValue();
        p.Trim();
        (void)p.End();
        (void)p.GetExceptionText_();
    } catch (const zq::JsonError&) {
    }
    tryRead<Item>(text);
    tryRead<std::vector<std::optional<std::string>>>(text);
    tryRead<std::map<std::int32_t, std::string>>(text);
    return 0;
}
