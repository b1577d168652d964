/*
 * Turns the text of a file list into checked keys without repeats, and writes the files they name.
 * Parse runs each line that is not blank through plainKey before it keeps it; the keys vector
 * holds the order while set_ spots repeats and answers contains. Store and FileName work on a
 * single key and leave that check to Parse.
 */
#include "devtools/preview/lua_file_list.h"

#include "platform/base/relative_path.h"
#include "resources/hotupdate/atomic_file.h"

#include <filesystem>

#include <stdexcept>

namespace zq {

namespace {

bool plainKey(std::string_view key) {
    if (key.size() <= 4 || key.substr(0, 4) != "Lua/" || !isSafeRelativePath(key)) return false;
    for (char c : key)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':') return false;
    // Every segment a name: no empty, "." or ".." step.
    for (std::size_t start = 0;;) {
        // For "Lua/a//b" the steps are "Lua", "a" and "", and the empty one refuses the key; a
        // trailing slash fails the same way.
        const std::size_t slash = key.find('/', start);
        const std::string_view seg =
            key.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

} // namespace

LuaFileList LuaFileList::Parse(std::string_view text) {
    LuaFileList list;
    std::size_t line = 0;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view key = text.substr(start, end - start);
        ++line;
        start = end + 1;
        if (!key.empty() && key.back() == '\r') key.remove_suffix(1);
        if (key.empty()) continue;
        if (!plainKey(key))
            throw std::invalid_argument("line " + std::to_string(line) +
                                        " is not a plain path under \"Lua/\"");
        // Repeats are dropped before the limit is tested, so only distinct keys count: 10000 keys
        // followed by a repeat of the first still pass.
        if (!list.set_.insert(std::string(key)).second) continue;
        if (list.keys.size() == kMaxKeys)
            throw std::invalid_argument("more than " + std::to_string(kMaxKeys) + " files");
        list.keys.emplace_back(key);
    }
    return list;
}

bool LuaFileList::Store(const std::string& root, const std::string& key, std::string_view text) {
    // Nothing is put between root and key, so root must end with a separator: "/data/" and
    // "Lua/ui/Main" give "/data/Lua/ui/Main.lua".
    const std::filesystem::path file = root + StoredPath(key);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return AtomicFile::Write(file, text);
}

std::string LuaFileList::FileName(const std::string& key) { return key.substr(key.rfind('/') + 1) + ".lua"; }

} // namespace zq
