/*
 * Reads float lists that may come boxed in either of two forms, and checks the entry requests
 * built on them.
 */
#include "battle/systems/float_list_of.h"

namespace zq {

std::optional<std::vector<float>> FloatListOf(const Value& v) {
    if (auto f = v.unbox<std::vector<float>>()) return *f;
    auto list = v.unbox<std::vector<Value>>();
    if (!list) return std::nullopt;
    std::vector<float> out;
    out.reserve(list->size());
    for (const Value& item : *list) {
        // One non-number rejects the whole list instead of being skipped, which would shift the
        // later values.
        if (!item.isNumber()) return std::nullopt;
        out.push_back(static_cast<float>(item.asNumber()));
    }
    return out;
}

std::optional<EntryFloats> EntryFloatsOf(const std::vector<Value>& list, std::size_t minFloats) {
    // The size check must come first, as it guards the indexing. Items past the third are ignored.
    if (list.size() < 3 || !list[0].isNumber() || !list[1].isNumber()) return std::nullopt;
    auto p = FloatListOf(list[2]);
    if (!p || p->size() < minFloats) return std::nullopt;
    return EntryFloats{static_cast<int>(list[0].asInteger()), static_cast<int>(list[1].asInteger()), std::move(*p)};
}

} // namespace zq
