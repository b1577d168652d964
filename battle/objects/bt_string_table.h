#pragma once
#include <cstdint>
#include <string>

namespace zq {

// The battle core's id-to-text table, from which path ids are resolved.
// Nothing in the client fills it yet. Held for the process (reset by
// resetSingletons()). Main thread only.
class BTStringTable {
public:
    // An id already present is an error (std::invalid_argument); the first text stays.
    static void AddString(std::uint32_t id, std::string name);
    // The text; the empty text for id 0 (even when added) or an unknown id.
    static const std::string& GetString(std::uint32_t id);
    static void Clear();
};

} // namespace zq
