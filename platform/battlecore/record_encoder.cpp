/*
 * Turns lists of numbers into records of 4-byte little-endian slots, the opcode first, and turns
 * such slots back into numbers. Encoding checks the count before it writes, then each value
 * against its field's kind as it goes, and cuts the caller's buffer back to its old length when a
 * value is refused. Decoding checks nothing and relies on its caller for the length. Both take the
 * field layout from the RecordInfo they are given.
 */
#include "platform/battlecore/record_encoder.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace zq::battlecore {

static_assert(std::endian::native == std::endian::little, "the record stream is little-endian, as the host");

namespace {

void put(std::vector<unsigned char>& out, const void* p) {
    const auto* b = static_cast<const unsigned char*>(p);
    out.insert(out.end(), b, b + 4);
}

// Seventeen significant digits tell any two doubles apart, so a message shows 1e39 as
// 9.9999999999999994e+38, while 2147483648 still prints as a plain integer.
std::string numberText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

} // namespace

std::string describeRecord(const RecordInfo& r) {
    return std::string(r.name) + " (opcode " + std::to_string(r.opcode) + ")";
}

void encodeRecord(const RecordInfo& r, std::span<const double> values, std::vector<unsigned char>& out) {
    if (static_cast<int>(values.size()) != r.fieldCount)
        throw RecordError(describeRecord(r) + " takes " + std::to_string(r.fieldCount) + " field" +
                          (r.fieldCount == 1 ? "" : "s") + ", got " + std::to_string(values.size()));
    // The buffer may already hold earlier records; this is the length that a refusal restores.
    const std::size_t start = out.size();
    const std::int32_t opcode = r.opcode;
    put(out, &opcode);
    for (int i = 0; i < r.fieldCount; ++i) {
        const FieldInfo& f = r.fields[i];
        const double v = values[static_cast<std::size_t>(i)];
        auto fail = [&](const std::string& why) {
            out.resize(start);
            throw RecordError(describeRecord(r) + " field " + std::to_string(i + 1) + " " + f.name + " (" +
                              fieldKindName(f.kind) + "): " + why);
        };
        if (f.kind == FieldKind::Float32) {
            // Checked on the double, since converting an out-of-range finite value to float is
            // undefined. Infinities and NaN skip the test and are stored.
            if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
                fail(numberText(v) + " is out of the float32 range");
            const float x = static_cast<float>(v);
            put(out, &x);
            continue;
        }
        if (!std::isfinite(v)) fail(numberText(v) + " is not a finite number");
        // Truncation comes before the range checks, so -2147483648.5 becomes -2147483648 and fits
        // an int32, and -0.5 becomes a zero that fits a uint32.
        const double t = std::trunc(v);
        if (f.kind == FieldKind::Int32) {
            if (t < -2147483648.0 || t > 2147483647.0) fail(numberText(v) + " is out of the int32 range");
            const auto x = static_cast<std::int32_t>(t);
            put(out, &x);
        } else {
            if (t < 0 || t > 4294967295.0) fail(numberText(v) + " is out of the uint32 range");
            const auto x = static_cast<std::uint32_t>(t);
            put(out, &x);
        }
    }
}

// The pointer must stand just past the opcode, with 4 bytes readable for each field. It need not
// be aligned, as every value is copied out with memcpy, and a double holds all three kinds
// exactly.
std::vector<double> decodeFields(const RecordInfo& r, const unsigned char* fields) {
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(r.fieldCount));
    for (int i = 0; i < r.fieldCount; ++i, fields += 4) {
        switch (r.fields[i].kind) {
        case FieldKind::Int32: {
            std::int32_t x;
            std::memcpy(&x, fields, 4);
            out.push_back(x);
            break;
        }
        case FieldKind::UInt32: {
            std::uint32_t x;
            std::memcpy(&x, fields, 4);
            out.push_back(x);
            break;
        }
        case FieldKind::Float32: {
            float x;
            std::memcpy(&x, fields, 4);
            out.push_back(x);
            break;
        }
        }
    }
    return out;
}

} // namespace zq::battlecore
