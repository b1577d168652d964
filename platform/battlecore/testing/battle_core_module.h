#pragma once
// For test programs and benchmarks: the battle core's stand-in loaded by
// file name, its entry points, and a builder of record bytes.
#include "platform/battlecore/battle_core_entry_points.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zq::test_support {

// The module at path, never closed, with its entry points.
class BattleCoreModule : public BattleCoreEntryPoints {
public:
    explicit BattleCoreModule(const std::string& path);
    void* handle() const { return handle_; }
    // The symbol, or null.
    void* symbol(const char* name) const;

    // Everything pending, copied.
    std::vector<unsigned char> pop() const;

private:
    void* handle_ = nullptr;
};

// One field of a record being built: an int32, a uint32 or a float.
struct Field {
    enum Kind { I32, U32, F32 } kind;
    std::int32_t i = 0;
    std::uint32_t u = 0;
    float f = 0;
    Field(int v) : kind(I32), i(v) {}
    Field(std::uint32_t v) : kind(U32), u(v) {}
    Field(float v) : kind(F32), f(v) {}
    Field(double v) : kind(F32), f(static_cast<float>(v)) {}
};

// Appends the bytes of one record (opcode, then the fields, little-endian).
void appendRecord(std::vector<unsigned char>& out, std::int32_t opcode,
                  std::initializer_list<Field> fields = {});
std::vector<unsigned char> record(std::int32_t opcode, std::initializer_list<Field> fields = {});

} // namespace zq::test_support
