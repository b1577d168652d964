#pragma once
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/engine/engine.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace zq::EasyGPUInstancing {

namespace detail {
inline std::string smartKeyText(const std::string& k) { return k; }
template <class K>
    requires std::is_arithmetic_v<K>
std::string smartKeyText(K k) {
    return std::to_string(k);
}
// The engine's randomness while one is live, so that runs under test repeat.
inline int smartRandomIndex(int count) {
    if (Engine* e = Engine::tryCurrent()) return e->random().range(0, count);
    static Random fallback;
    return fallback.range(0, count);
}
} // namespace detail

// An ordered dictionary: values in a list that iteration follows, found by key
// in constant time, removed in constant time by moving the last entry into
// the freed position. V is a pointer-like type whose empty value is "none".
// Main thread only.
template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class SmartDic {
public:
    explicit SmartDic(int capacity = 0, Hash hash = Hash(), Eq eq = Eq())
        : dic(static_cast<std::size_t>(capacity), hash, eq), idxDic(static_cast<std::size_t>(capacity), hash, eq) {
        keys.reserve(static_cast<std::size_t>(capacity));
        values.reserve(static_cast<std::size_t>(capacity));
    }

    bool Add(const K& key, V value) {
        if (!value) return false;
        if (dic.count(key)) {
            EngineLog::instance().error("Smart add repeatedly. Key = " + detail::smartKeyText(key));
            return false;
        }
        idxDic.emplace(key, count);
        keys.push_back(key);
        values.push_back(value);
        dic.emplace(key, std::move(value));
        ++count;
        return true;
    }

    V RemoveByKey(const K& key) {
        auto it = idxDic.find(key);
        if (it == idxDic.end()) {
            EngineLog::instance().warning("Remove " + detail::smartKeyText(key) + " from smart dic failed.Not exist.");
            return V{};
        }
        const int idx = it->second;
        V removed = values[static_cast<std::size_t>(idx)];
        if (count == 1) {
            Clear();
            return removed;
        }
        idxDic.erase(it);
        dic.erase(key);
        const int last = count - 1;
        if (idx != last) {
            keys[static_cast<std::size_t>(idx)] = keys[static_cast<std::size_t>(last)];
            values[static_cast<std::size_t>(idx)] = values[static_cast<std::size_t>(last)];
            idxDic[keys[static_cast<std::size_t>(idx)]] = idx;
        }
        keys.pop_back();
        values.pop_back();
        --count;
        return removed;
    }

    V RemoveByIndex(int i) { return inRange(i) ? RemoveByKey(K(keys[static_cast<std::size_t>(i)])) : V{}; }
    V GetValueByIndex(int i) const { return inRange(i) ? values[static_cast<std::size_t>(i)] : V{}; }
    K GetKeyByIndex(int i) const { return inRange(i) ? keys[static_cast<std::size_t>(i)] : K{}; }

    V GetByKey(const K& key) const {
        auto it = dic.find(key);
        return it == dic.end() ? V{} : it->second;
    }
    bool ContainsKey(const K& key) const { return dic.count(key) != 0; }
    bool TryGetByKey(const K& key, V& out) const {
        auto it = dic.find(key);
        out = it == dic.end() ? V{} : it->second;
        return it != dic.end();
    }
    // The indexer: get, and set (none removes; a present key is replaced in place).
    V operator[](const K& key) const { return GetByKey(key); }
    void Set(const K& key, V value) {
        if (!value) {
            RemoveByKey(key);
            return;
        }
        auto it = idxDic.find(key);
        if (it != idxDic.end()) {
            values[static_cast<std::size_t>(it->second)] = value;
            dic[key] = std::move(value);
            return;
        }
        Add(key, std::move(value));
    }

    void Clear() {
        keys.clear();
        values.clear();
        dic.clear();
        idxDic.clear();
        count = 0;
    }
    const std::vector<K>& Keys() const { return keys; }
    const std::vector<V>& Values() const { return values; }
    int Count() const { return count; }
    // Iteration in list order.
    const std::vector<V>& GetValuesEnumerator() const { return values; }

    bool TryGetRandomKey(K& key) const {
        if (count == 0) {
            key = K{};
            return false;
        }
        key = keys[static_cast<std::size_t>(detail::smartRandomIndex(count))];
        return true;
    }
    // Removal goes through RemoveByKey, so the lists stay in step with the maps.
    V GetRandomValue(bool autoRemove) {
        if (count == 0) return V{};
        const int i = detail::smartRandomIndex(count);
        V v = values[static_cast<std::size_t>(i)];
        if (autoRemove) RemoveByKey(K(keys[static_cast<std::size_t>(i)]));
        return v;
    }

    // Copies the first values into results from arrayIndex on; an index
    // outside 0..results' length copies nothing.
    int CopyTo(std::span<V> results, int arrayIndex) const {
        if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) > results.size()) return 0;
        const int room = static_cast<int>(results.size()) - arrayIndex;
        const int n = room < count ? room : count;
        for (int i = 0; i < n; ++i)
            results[static_cast<std::size_t>(arrayIndex + i)] = values[static_cast<std::size_t>(i)];
        return n > 0 ? n : 0;
    }

    int count = 0;
    std::vector<K> keys;
    std::vector<V> values;
    std::unordered_map<K, V, Hash, Eq> dic;
    std::unordered_map<K, int, Hash, Eq> idxDic;

private:
    bool inRange(int i) const { return i >= 0 && i < count; }
};

} // namespace zq::EasyGPUInstancing
