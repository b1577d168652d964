#pragma once
#include "core/json/fast_json.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zq {

// The static front over the engine's preference store. Texts are stored
// URL-escaped (StorageEscape). Every operation swallows the store's errors:
// reads fall back to the caller's default, writes and saves are dropped with
// one warning line in the engine log.
class ZqStorageTool {
public:
    ZqStorageTool() = delete;

    // The stored text unescaped; defaultValue (or "" when it is none) when
    // the key is missing or the store fails.
    static std::string GetString(std::string_view key,
                                 std::optional<std::string_view> defaultValue = std::nullopt);
    static void SetString(std::string_view key, std::string_view value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetInt(std::string_view key, std::int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    // Writes the store to disk now.
    static void SaveData();

    // Where the object files go: persistent storage.
    static std::string storagePath();

    // An object as a file "<storagePath>/<name>.data", in its JSON form; name
    // is the object's text form (its type's name). File and format errors
    // reach the caller.
    template <class T>
    static void SaveClassToLocal(const T& model, std::string_view name) {
        std::string path = objectFile(name);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << FastJson::Serialize(model);
        out.flush();
        if (!out) throw std::runtime_error("ZqStorageTool: cannot write " + path);
    }
    // Reads the object back into model when its file exists; else leaves it.
    template <class T>
    static void LoadClassFromLocal(T& model, std::string_view name) {
        std::string path = objectFile(name);
        if (!std::filesystem::is_regular_file(path)) return;
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        model = FastJson::Deserialize<T>(text);
    }

    // The stored form of a text: UTF-8 with a blank as "+", and bytes outside
    // printable ASCII and the characters @&;:<>=?"'/\!#%+$,{}|^[]` as "%xx".
    static std::string StorageEscape(std::string_view text);
    // Back: "+" to a blank, "%xx" to its byte (a "%" without two hexadecimal
    // digits stays), then ill-formed UTF-8 replaced by U+FFFD.
    static std::string StorageUnescape(std::string_view stored);

private:
    static std::string objectFile(std::string_view name);
};

} // namespace zq
