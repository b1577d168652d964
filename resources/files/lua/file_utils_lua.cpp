/*
 * Exposes the file functions and their shared state to Lua. Byte arrays cross the border as Lua
 * strings and are converted by copying, so scripts work on their own copies of file contents and
 * the key. The loaded-name set is different: scripts get a small object without data whose methods
 * act directly on the C++ set. An absent optional result reaches scripts as nil.
 */
#include "resources/files/lua/files_lua_classes.h"

#include "platform/lua/lua_bind.h"
#include "resources/files/file_utils.h"

namespace zq {

namespace {

using Bytes = FileUtils::Bytes;

// Copies by length, so zero bytes inside the data survive in both directions.
std::string toString(const Bytes& b) { return std::string(b.begin(), b.end()); }
Bytes toBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A view of FileUtils::luaLoadedFiles for the scripts.
struct LoadedFileSet {
    // True just when the name was new; adding it again changes nothing and gives false. As the
    // object holds no data, one fetched before the set was replaced sees the new names.
    bool Add(const std::string& s) { return FileUtils::luaLoadedFiles.insert(s).second; }
    bool Remove(const std::string& s) { return FileUtils::luaLoadedFiles.erase(s) > 0; }
    bool Contains(const std::string& s) const { return FileUtils::luaLoadedFiles.count(s) > 0; }
    void Clear() { FileUtils::luaLoadedFiles.clear(); }
    int Count() const { return static_cast<int>(FileUtils::luaLoadedFiles.size()); }
    std::vector<std::string> ToTable() const {
        // The names come out in sorted order, not in the order they were added, because the source
        // is a std::set.
        return {FileUtils::luaLoadedFiles.begin(), FileUtils::luaLoadedFiles.end()};
    }
};

} // namespace

void bindFileUtils(lua::LuaState& state) {
    using namespace lua;
    ClassBuilder<LoadedFileSet>(state, "zq.LoadedFileSet")
        .method<&LoadedFileSet::Add>("Add")
        .method<&LoadedFileSet::Remove>("Remove")
        .method<&LoadedFileSet::Contains>("Contains")
        .method<&LoadedFileSet::Clear>("Clear")
        .method<&LoadedFileSet::ToTable>("ToTable")
        .property<&LoadedFileSet::Count>("Count");
    // Setting EncryptNum leaves EncryptLen alone. A script that installs a 1-byte key while the
    // length is still 2 makes the next DecryptBuffer of a non-empty string throw, so it must set
    // both.
    ClassBuilder<FileUtils>(state, "FileUtils")
        .staticProperty(
            "luaLoadedFiles", [] { return LoadedFileSet{}; },
            [](std::vector<std::string> names) {
                // Replaces the whole set; repeated names in the array collapse into one.
                FileUtils::luaLoadedFiles = {names.begin(), names.end()};
            })
        .staticProperty(
            "EncryptNum", [] { return toString(FileUtils::EncryptNum); },
            [](std::string key) { FileUtils::EncryptNum = toBytes(key); })
        .staticField<&FileUtils::EncryptLen>("EncryptLen")
        .staticFunction("LoadBytesFromFileSync",
                        [](std::string path) -> std::optional<std::string> {
                            auto b = FileUtils::LoadBytesFromFileSync(path);
                            // Keeps a missing file apart from an empty one: the first gives nil,
                            // the second an empty string.
                            if (!b) return std::nullopt;
                            return toString(*b);
                        })
        .staticFunction("LoadStringFromFileSync",
                        [](std::string path) { return FileUtils::LoadStringFromFileSync(path); })
        .staticFunction("FileExists", [](std::string path) { return FileUtils::FileExists(path); })
        .staticFunction("WriteBytes", [](std::string bytes,
                                         std::string path) { FileUtils::WriteBytes(toBytes(bytes), path); })
        .staticFunction("GetLuaFilePath",
                        [](std::string name) { return FileUtils::GetLuaFilePath(std::move(name)); })
        .staticFunction("DecryptBuffer",
                        [](std::optional<std::string> buffer) -> std::optional<std::string> {
                            // Works on the copy taken from Lua; nil skips the step and comes back
                            // as nil.
                            if (buffer) FileUtils::DecryptBuffer(*buffer);
                            return buffer;
                        })
        .staticFunction("DecryptStr", [](std::string text) { return FileUtils::DecryptStr(text); })
        .staticFunction("Dispose", [] { FileUtils::Dispose(); });
}

} // namespace zq
