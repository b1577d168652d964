#pragma once
// One struct per battle command record, fields in stream order, made from
// the shared layout (platform/battlecore/battle_records.inc).
#include <cstdint>

namespace zq::battle_records {

#define ZQ_I32(n) std::int32_t n = 0;
#define ZQ_U32(n) std::uint32_t n = 0;
#define ZQ_F32(n) float n = 0;
#define ZQ_BATTLE_RECORD(op, Name, FIELDS)                                                                   \
    struct Name {                                                                                            \
        static constexpr int kOpcode = op;                                                                   \
        FIELDS                                                                                               \
    };
#include "platform/battlecore/battle_records.inc"
#undef ZQ_BATTLE_RECORD
#undef ZQ_I32
#undef ZQ_U32
#undef ZQ_F32

} // namespace zq::battle_records
