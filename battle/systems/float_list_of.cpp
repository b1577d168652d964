#include "battle/systems/float_list_of.h"

namespace zq {

std::optional<std::vector<float>> FloatListOf(const Value& v) {
    if (auto f = v.unbox<std::vector<float>>()) return *f;
    auto list = v.unbox<std::vector<Value>>();
    if (!list) return std::nullopt;
    std::vector<float> out;
    out.reserve(list->size());
    for (const Value& item : *list) {
        if (!item.isNumber()) return std::nullopt;
        out.push_back(static_cast<float>(item.asNumber()));
    }
    return out;
}

} // namespace zq
