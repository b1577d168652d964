/*
 * Finds, reads and writes the game's content files by relative path, and scrambles or unscrambles
 * script bytes. Reads pass a path check, then look in the update folder, then in the packaged
 * content, which on Android comes from a reader function or the Java bridge. Folder names are
 * worked out anew on each call from the current engine's settings, with the working directory as
 * the fallback when no engine exists. The script key, its used length, the Android reader and the
 * loaded-name set are process-wide state.
 */
#include "resources/files/file_utils.h"

#include "platform/base/log.h"
#include "platform/base/relative_path.h"
#include "resources/files/script_scramble.h"
#include "platform/engine/engine.h"
#include "resources/codec/utf8_text.h"
#include "sdk/android_plugin.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace zq {

namespace fs = std::filesystem;

std::set<std::string> FileUtils::luaLoadedFiles;
FileUtils::Bytes FileUtils::EncryptNum{kScriptKey.begin(), kScriptKey.end()};
// Must stay within 1 and EncryptNum's size, or unscrambling a buffer that is not empty throws.
// Change it together with the key.
std::int32_t FileUtils::EncryptLen = 2;

namespace {

// Empty until SetAndroidAssetReader is called, and an empty function selects the Java bridge;
// setting an empty one therefore restores the default.
FileUtils::AssetReader& androidReader() {
    static FileUtils::AssetReader reader;
    return reader;
}

// Null when there is no current engine, so each caller has to supply its own fallback.
const ApplicationSettings* settings() {
    Engine* e = Engine::tryCurrent();
    return e ? &e->application() : nullptr;
}

bool isMobile(const std::string& platform) { return platform == "Android" || platform == "IPhonePlayer"; }

// True means the path was refused and logged, so callers return early on true.
bool refuse(std::string_view relativePath) {
    if (FileUtils::IsSafeRelativePath(relativePath)) return false;
    EngineLog::instance().error("FileUtils: refused path outside the content folders: " +
                                std::string(relativePath));
    return true;
}

template <class Buf>
void xorInPlace(Buf& b) {
    const auto& key = FileUtils::EncryptNum;
    // A negative length becomes 0, which scrambleScript rejects. Cast directly it would turn into
    // a huge number.
    std::size_t len = FileUtils::EncryptLen < 0 ? 0 : static_cast<std::size_t>(FileUtils::EncryptLen);
    scrambleScript(b.data(), b.size(), key.data(), key.size(), len);
}

} // namespace

bool FileUtils::IsSafeRelativePath(std::string_view p) { return isSafeRelativePath(p); }

std::string FileUtils::UpdateFolder() {
    const ApplicationSettings* s = settings();
    std::string folder = (s ? s->persistentDataPath : std::string(".")) + "/AB_Android/";
    // Desktop builds create the update folder on first use; devices leave it
    // to the update steps.
    if (!s || !isMobile(s->platform)) {
        // The error is dropped on purpose of the lookup: a folder that could not be made simply
        // holds no files for reads, and a write then fails on open.
        std::error_code ec;
        fs::create_directories(folder, ec);
    }
    return folder;
}

std::string FileUtils::PackagedFolder() {
    const ApplicationSettings* s = settings();
    return s ? s->streamingAssetsPath : std::string(".");
}

void FileUtils::SetAndroidAssetReader(AssetReader reader) { androidReader() = std::move(reader); }

std::optional<FileUtils::Bytes> readWholeFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload does not throw, so a missing path, a directory and a failed status
    // query all give none.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("FileUtils: cannot read " + path);
    FileUtils::Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("FileUtils: cannot read " + path);
    return b;
}

std::optional<FileUtils::Bytes> FileUtils::LoadBytesFromFileSync(std::string_view relativePath) {
    if (refuse(relativePath)) return std::nullopt;
    std::string rel(relativePath);
    // Tests for presence, not content: an empty file in the update folder still hides the packaged
    // one. A file that exists but cannot be opened throws here instead of falling back to the
    // package.
    if (auto b = readWholeFile(UpdateFolder() + rel)) return b;
    const ApplicationSettings* s = settings();
    if (s && s->platform == "Android") {
        if (androidReader()) return androidReader()(rel);
        return AndroidPlugin::GetAssetBytes(rel);
    }
    return readWholeFile(PackagedFolder() + "/" + rel);
}

std::optional<std::string> FileUtils::LoadStringFromFileSync(std::string_view relativePath) {
    auto b = LoadBytesFromFileSync(relativePath);
    if (!b) return std::nullopt;
    return TextFromBytes(*b);
}

std::string FileUtils::TextFromBytes(const Bytes& bytes) {
    std::string_view v(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Editors save text with a byte-order mark; it is not part of the text.
    if (v.starts_with("\xEF\xBB\xBF")) v.remove_prefix(3);
    return toValidUtf8(std::string(v));
}

bool FileUtils::FileExists(std::string_view relativePath) {
    // A refused path reads as absent, so the reason appears just in the log.
    if (refuse(relativePath)) return false;
    std::error_code ec;
    return fs::is_regular_file(UpdateFolder() + std::string(relativePath), ec);
}

void FileUtils::WriteBytes(const Bytes& bytes, std::string_view relativePath) {
    // Throws where the reads return none, because a silently dropped write would look like success
    // to the caller.
    if (!IsSafeRelativePath(relativePath))
        throw std::invalid_argument("FileUtils: refused path outside the update folder: " +
                                    std::string(relativePath));
    std::string path = UpdateFolder() + std::string(relativePath);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("FileUtils: cannot write " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("FileUtils: cannot write " + path);
}

std::string FileUtils::GetLuaFilePath(std::string fileName) {
    // The extension is settled first. "ui/login" becomes "Lua/ui/login.lua", "Main.LUA" becomes
    // "Lua/Main.LUA.lua", and "MyLua/a" becomes "MyLua/a.lua" because "Lua/" already occurs in it.
    if (fileName.size() < 4 || fileName.compare(fileName.size() - 4, 4, ".lua") != 0) fileName += ".lua";
    if (fileName.find("Lua/") != std::string::npos) return fileName;
    return "Lua/" + fileName;
}

void FileUtils::DecryptBuffer(Bytes& buffer) { xorInPlace(buffer); }
void FileUtils::DecryptBuffer(std::string& buffer) { xorInPlace(buffer); }

std::string FileUtils::DecryptStr(std::string_view content) {
    std::string b(content);
    xorInPlace(b);
    // Replacing ill-formed bytes loses them, so unlike DecryptBuffer a second call may not bring
    // the input back.
    return toValidUtf8(std::move(b));
}

// Forgets the names alone; the key, its length and the Android reader stay as set.
void FileUtils::Dispose() { luaLoadedFiles.clear(); }

} // namespace zq
