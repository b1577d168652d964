/*
 * Reads replay text into a list of entries over one shared byte array, and writes such a list back
 * as text. Parsing goes line by line: a named record's words become numbers that encodeRecord
 * turns into bytes, while raw hex goes straight into the array. Recording appends bytes through
 * add instead, under the same record cap and frame order. Entries refer to the array by offset, so
 * they stay valid while it grows. Writing looks each record up again by its opcode and falls back
 * to hex for bytes that are not one whole known record.
 */
#include "platform/battlecore/replay.h"

#include "platform/battlecore/battle_record_table.h"
#include "platform/battlecore/record_encoder.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace zq::battlecore {

namespace {

// The words are views into the line, so they live only as long as the text given to parse. A run
// of spaces and tabs counts as one separator.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        // Blanks at the end of a line leave i and j both at its end; the test keeps that from
        // adding an empty word, so w[0].front() in parse has a character to read.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// from_chars stops at the first character it cannot use, so success alone is not enough: "1.5"
// read as an int32 stops at the dot and is refused because the end was not reached. A value too
// large for T is refused through ec, and a minus sign is refused for an unsigned T.
template <class T>
bool parseWhole(std::string_view w, T& out) {
    const char* end = w.data() + w.size();
    auto r = std::from_chars(w.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The longest 64-bit value takes 20 characters with its sign, so the buffer cannot run out and the
// result needs no check.
void appendInt(std::string& out, long long v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// The text of a NaN keeps its sign but not its payload. The mask drops the sign bit, so 0x7fc00000
// and 0xffc00000 both pass, while 0x7fc00123 does not.
bool plainNaNOrNumber(float f) {
    if (!std::isnan(f)) return true;
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return (bits & 0x7fffffffu) == 0x7fc00000u;
}

} // namespace

// Everything is gathered in a local Replay, so a throw at a late line discards what the earlier
// lines added and the caller's own replay is untouched.
Replay Replay::parse(std::string_view text) {
    if (text.size() > kMaxTextBytes)
        throw ReplayError("replay: the text is " + std::to_string(text.size()) + " bytes, more than " +
                          std::to_string(kMaxTextBytes));
    Replay out;
    std::size_t lineNo = 0;
    bool headerSeen = false;
    std::uint32_t lastFrame = 0;
    std::vector<double> values;
    std::vector<unsigned char> record;
    // The loop condition includes pos equal to the size, so an empty text still yields one empty
    // line, which fails as a bad header. After a final line break it yields one more empty line,
    // which is skipped.
    std::size_t pos = 0;
    // Every line, the last one also without a line break.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        // Lines ending in CR LF read the same as those ending in LF; otherwise the CR would stick
        // to the header or to the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto fail = [&](const std::string& why) -> ReplayError {
            return ReplayError("replay line " + std::to_string(lineNo) + ": " + why);
        };
        if (!headerSeen) {
            if (line != kHeader) throw fail("the first line must be \"" + std::string(kHeader) + "\"");
            headerSeen = true;
            continue;
        }
        const auto w = words(line);
        if (w.empty() || w[0].front() == '#') continue;
        // Tested before the line is read further, so with the cap reached the error names the
        // first record line beyond it. Comments and blank lines do not count.
        if (out.entries_.size() >= kMaxRecords)
            throw fail("more than " + std::to_string(kMaxRecords) + " records");
        std::uint32_t frame = 0;
        if (!parseWhole(w[0], frame)) throw fail("\"" + std::string(w[0]) + "\" is not a frame number");
        // Equal frames are allowed and keep their order in the text, which is how one frame holds
        // several records.
        if (frame < lastFrame)
            throw fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame));
        if (w.size() < 2) throw fail("a frame without a record");
        lastFrame = frame;
        if (w[1] == "raw") {
            if (w.size() != 3) throw fail("raw takes one hex text");
            const std::string_view hex = w[2];
            if (hex.size() % 2 != 0) throw fail("the hex text has an odd number of digits");
            // The entry takes its offset before its bytes are appended, and its length is known
            // from the digits: "0200000001" gives 5 bytes. Raw bytes are not matched against the
            // record table.
            Entry e{frame, true, out.bytes_.size(), hex.size() / 2};
            for (std::size_t i = 0; i < hex.size(); i += 2) {
                const int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
                if (hi < 0 || lo < 0)
                    throw fail("\"" + std::string(hex.substr(i, 2)) + "\" is not a hex byte");
                out.bytes_.push_back(static_cast<unsigned char>(hi * 16 + lo));
            }
            out.entries_.push_back(e);
            continue;
        }
        // The name is tried first, then the word as a decimal opcode, so "6 3 3" and "ResetChar 3
        // 3" give the same record.
        const RecordInfo* rec = recordByName(w[1]);
        if (!rec) {
            int opcode = -1;
            if (parseWhole(w[1], opcode)) rec = recordByOpcode(opcode);
        }
        if (!rec) throw fail("no record is named \"" + std::string(w[1]) + "\"");
        // The first two words are the frame and the record; the rest are its fields.
        const std::size_t given = w.size() - 2;
        if (given != static_cast<std::size_t>(rec->fieldCount))
            throw fail(describeRecord(*rec) + " takes " + std::to_string(rec->fieldCount) + " fields, got " +
                       std::to_string(given));
        values.clear();
        for (int i = 0; i < rec->fieldCount; ++i) {
            const std::string_view v = w[static_cast<std::size_t>(i) + 2];
            const FieldInfo& f = rec->fields[i];
            auto bad = [&] {
                return fail(describeRecord(*rec) + " field " + std::to_string(i + 1) + " " + f.name + ": \"" +
                            std::string(v) + "\" is not a " + fieldKindName(f.kind));
            };
            if (f.kind == FieldKind::Float32) {
                // Parsed as a float at once and not through a double, so the text is rounded only
                // once. Widening it for encodeRecord loses nothing.
                float x = 0;
                if (!parseWhole(v, x)) throw bad();
                values.push_back(x);
            } else if (f.kind == FieldKind::Int32) {
                std::int32_t x = 0;
                if (!parseWhole(v, x)) throw bad();
                values.push_back(x);
            } else {
                std::uint32_t x = 0;
                if (!parseWhole(v, x)) throw bad();
                values.push_back(x);
            }
        }
        // encodeRecord appends, so the reused buffer must be emptied or the previous line's record
        // would be stored again.
        record.clear();
        encodeRecord(*rec, values, record);
        out.entries_.push_back(Entry{frame, false, out.bytes_.size(), record.size()});
        out.bytes_.insert(out.bytes_.end(), record.begin(), record.end());
    }
    if (!headerSeen)
        throw ReplayError("replay line 1: the first line must be \"" + std::string(kHeader) + "\"");
    return out;
}

// The bytes are copied, so the caller may reuse its buffer afterwards. They must not point into
// this replay's own array, which can move as it grows. What they hold is not checked here.
bool Replay::add(std::uint32_t frame, bool raw, const unsigned char* bytes, std::size_t n) {
    if (entries_.size() >= kMaxRecords) return false;
    if (!entries_.empty() && frame < entries_.back().frame) return false;
    entries_.push_back(Entry{frame, raw, bytes_.size(), n});
    bytes_.insert(bytes_.end(), bytes, bytes + n);
    return true;
}

std::string Replay::toText() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(kHeader);
    out += '\n';
    for (const Entry& e : entries_) {
        const unsigned char* p = data(e);
        const RecordInfo* rec = nullptr;
        if (!e.raw && e.length >= 4) {
            std::int32_t opcode;
            std::memcpy(&opcode, p, 4);
            rec = recordByOpcode(opcode);
            // The length must be the opcode plus exactly the record's fields, 12 bytes for a
            // record of two. Any other length is written as raw, since named text could not
            // reproduce it.
            if (rec && e.length != static_cast<std::size_t>(4 + rec->size())) rec = nullptr;
        }
        if (rec) {
            for (int i = 0; i < rec->fieldCount && rec; ++i)
                if (rec->fields[i].kind == FieldKind::Float32) {
                    float f;
                    std::memcpy(&f, p + 4 + 4 * i, 4);
                    if (!plainNaNOrNumber(f)) rec = nullptr;
                }
        }
        appendInt(out, e.frame);
        if (!rec) {
            out += " raw ";
            for (std::size_t i = 0; i < e.length; ++i) {
                // High digit first, the order in which parse joins them as hi * 16 + lo.
                out += kHex[p[i] >> 4];
                out += kHex[p[i] & 15];
            }
        } else {
            out += ' ';
            out += rec->name;
            const unsigned char* f = p + 4;
            for (int i = 0; i < rec->fieldCount; ++i, f += 4) {
                out += ' ';
                switch (rec->fields[i].kind) {
                case FieldKind::Int32: {
                    std::int32_t x;
                    std::memcpy(&x, f, 4);
                    appendInt(out, x);
                    break;
                }
                case FieldKind::UInt32: {
                    std::uint32_t x;
                    std::memcpy(&x, f, 4);
                    appendInt(out, x);
                    break;
                }
                case FieldKind::Float32: {
                    float x;
                    std::memcpy(&x, f, 4);
                    char buf[32];
                    // Without a precision, to_chars writes the shortest text that reads back as
                    // the same float: 0.1f comes out as 0.1, and 32 characters are enough for it.
                    auto r = std::to_chars(buf, buf + sizeof buf, x);
                    out.append(buf, r.ptr);
                    break;
                }
                }
            }
        }
        out += '\n';
        // Tested after each line, so the text overshoots by one line at most before the throw. The
        // bound is the one parse uses: a text of exactly kMaxTextBytes passes both.
        if (out.size() > kMaxTextBytes)
            throw ReplayError("replay: the text would pass " + std::to_string(kMaxTextBytes) +
                              " bytes, more than a replay may hold");
    }
    return out;
}

} // namespace zq::battlecore
