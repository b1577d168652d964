#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zq::battlecore {

// A replay text that cannot be loaded; the text names the line.
struct ReplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A battle's command stream by frame, as replay text holds it
// (docs/CONTENT.md, "Battle replays"): the first line "zq-battle-replay 1",
// then one record a line, "<frame> <name> <fields>" or "<frame> raw <hex>",
// frames non-decreasing. Blank lines and lines starting with "#" are skipped.
class Replay {
public:
    static constexpr std::string_view kHeader = "zq-battle-replay 1";
    static constexpr std::size_t kMaxTextBytes = 16u << 20;
    static constexpr std::size_t kMaxRecords = 1000000;

    struct Entry {
        std::uint32_t frame;
        bool raw;          // bytes as given, not one whole record
        std::size_t begin; // into bytes()
        std::size_t length;
    };

    // Reads a whole text; throws ReplayError ("replay line 3: ...") and
    // gives nothing on the first fault.
    static Replay parse(std::string_view text);

    // Appends an entry (a recording); false, with nothing added, once it
    // holds kMaxRecords or the frame goes back.
    bool add(std::uint32_t frame, bool raw, const unsigned char* bytes, std::size_t n);
    // The replay text; throws ReplayError when it would be longer than
    // kMaxTextBytes, which parse() would refuse. A whole record whose float
    // field is a NaN other than the two plain ones is written as raw, so that
    // its bytes come back exactly.
    std::string toText() const;

    const std::vector<Entry>& entries() const { return entries_; }
    const unsigned char* data(const Entry& e) const { return bytes_.data() + e.begin; }
    bool empty() const { return entries_.empty(); }
    // Frames from 0 to the last one's.
    std::size_t frameCount() const { return entries_.empty() ? 0 : std::size_t{entries_.back().frame} + 1; }

private:
    std::vector<Entry> entries_;
    std::vector<unsigned char> bytes_;
};

} // namespace zq::battlecore
