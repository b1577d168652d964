#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// The key with which delivered Lua scripts are scrambled; the content tool
// (tools/luapack) and the build use the same one.
inline constexpr std::array<std::uint8_t, 2> kScriptKey{0x5d, 0xa3};

// Reads every file that hot update can replace: first from the update folder
// "AB_Android" in persistent storage, else from the packaged content (the
// application package). Folders come from the engine's application settings.
//
// Relative paths are the callers' and the scripts' ("Lua/Main.lua",
// "Config/Hero.bin"); one that is absolute or climbs out with ".." is
// refused: reads give none, FileExists false, WriteBytes throws.
class FileUtils {
public:
    using Bytes = std::vector<std::uint8_t>;

    FileUtils() = delete;

    // The scripts' own set of loaded file names; the client never adds to it.
    static std::set<std::string> luaLoadedFiles;
    // The script key and how many of its bytes are used in turn.
    static Bytes EncryptNum;
    static std::int32_t EncryptLen;

    static std::optional<Bytes> LoadBytesFromFileSync(std::string_view relativePath);
    // The file as UTF-8 text, without a leading byte-order mark.
    static std::optional<std::string> LoadStringFromFileSync(std::string_view relativePath);
    // Bytes as text the same way: a leading UTF-8 byte-order mark dropped,
    // ill-formed UTF-8 replaced by U+FFFD.
    static std::string TextFromBytes(const Bytes& bytes);
    // Whether the file is in the update folder (the package is not consulted).
    static bool FileExists(std::string_view relativePath);
    // Writes the whole file in the update folder; its folders must exist.
    static void WriteBytes(const Bytes& bytes, std::string_view relativePath);

    // ".lua" appended unless the name ends with it (case-sensitive), then
    // "Lua/" put in front unless the name holds "Lua/" anywhere.
    static std::string GetLuaFilePath(std::string fileName);

    // The script scramble, in place: byte i ^= EncryptNum[i % EncryptLen].
    // Its own inverse. An empty buffer is left alone.
    static void DecryptBuffer(Bytes& buffer);
    static void DecryptBuffer(std::string& buffer);
    // The same on a text's UTF-8 bytes; invalid UTF-8 in the result becomes U+FFFD.
    static std::string DecryptStr(std::string_view content);

    static void Dispose();

    // The update folder with its trailing "/", and the packaged content folder.
    static std::string UpdateFolder();
    static std::string PackagedFolder();

    // How the packaged content is read on "Android"; by default through the
    // Java bridge (AndroidPlugin::GetAssetBytes).
    using AssetReader = std::function<std::optional<Bytes>(const std::string& relativePath)>;
    static void SetAndroidAssetReader(AssetReader reader);

    // Relative, not empty, and without a ".." step.
    static bool IsSafeRelativePath(std::string_view relativePath);
};

// Reads a whole file; none when it does not exist; throws when it exists
// but cannot be read.
std::optional<FileUtils::Bytes> readWholeFile(const std::string& path);

} // namespace zq
