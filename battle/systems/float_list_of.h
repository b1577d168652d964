#pragma once
#include "platform/base/value.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace zq {

// A request's float list item: a boxed list of floats, or of numbers; none
// for anything else (a list holding a non-number included).
std::optional<std::vector<float>> FloatListOf(const Value& v);

// A state request {actorId, entryId, float list}: none unless both ids are
// numbers and the list holds at least minFloats values.
struct EntryFloats {
    int actorId = 0;
    int entryId = 0;
    std::vector<float> p;
};
std::optional<EntryFloats> EntryFloatsOf(const std::vector<Value>& list, std::size_t minFloats);

} // namespace zq
