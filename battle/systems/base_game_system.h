#pragma once

namespace zq {

// The base of the game systems that keep state per character: disposal
// (empty here) and the lookup that makes a character's entry on first use.
class BaseGameSystem {
public:
    virtual ~BaseGameSystem() = default;
    virtual void Dispose() {}

    // The value stored under key, or a new default one stored there first.
    template <class Map>
    static typename Map::mapped_type& GetOrCreateFromDic(const typename Map::key_type& key, Map& dictionary) {
        return dictionary.try_emplace(key).first->second;
    }
};

} // namespace zq
