#pragma once
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// The list of Lua files the desktop tool delivers ("Lua/AllLuaFileNames"):
// one content key a line, each the path of a Lua file without ".lua", which
// is also where the file is stored under the update folder.
struct LuaFileList {
    static constexpr std::size_t kMaxKeys = 10000;
    static constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;

    // In list order, each once.
    std::vector<std::string> keys;

    // Blank lines and a line's trailing "\r" are skipped. Throws
    // std::invalid_argument for a key that is not a plain relative path under
    // "Lua/" (naming its line), or for more than kMaxKeys keys.
    static LuaFileList Parse(std::string_view text);
    bool contains(const std::string& key) const { return set_.count(key) != 0; }

    static std::string StoredPath(const std::string& key) { return key + ".lua"; }
    // Writes one file whole under root (its folders made): a temporary,
    // flushed, then renamed over the stored file. False when it cannot.
    static bool Store(const std::string& root, const std::string& key, std::string_view text);
    // The last path segment with ".lua": the name the file's entry carries.
    static std::string FileName(const std::string& key);

private:
    std::set<std::string> set_;
};

} // namespace zq
