/*
 * Puts an error-swallowing layer over the current engine's preferences and converts texts to and
 * from their escaped form. Each preference call runs its store access inside guarded(), and reads
 * set their result to the fallback beforehand, so a throw leaves that fallback in place. Texts
 * pass through StorageEscape on the way in and StorageUnescape on the way out. The object file
 * names take no part in this: objectFile throws to its caller.
 */
#include "resources/storage/zq_storage_tool.h"

#include "platform/base/log.h"
#include "platform/base/relative_path.h"
#include "platform/engine/engine.h"
#include "resources/codec/utf8_text.h"

#include <cstring>

namespace zq {

namespace {

// The store's errors never reach the callers; what was lost is said once.
template <class F>
void guarded(const char* op, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        EngineLog::instance().warning(std::string("ZqStorageTool.") + op + ": " + e.what());
    }
}

// Looked up at each call and never kept, so a restarted engine is followed. Call it inside
// guarded(), so that an exception from the lookup is caught as well.
PlayerPrefs& prefs() { return Engine::current().prefs(); }

// Gives -1 for a character that is no hexadecimal digit, which StorageUnescape uses as its test.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string ZqStorageTool::StorageEscape(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    // "+" and "%" must be in this list: they carry meaning in the stored form, and a literal one
    // would read back as something else.
    static const char* reserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    std::string out;
    out.reserve(text.size());
    // The bytes must be unsigned: as signed values, those from 0x80 up would be negative and index
    // outside hex. "/" is 0x2f, so it gives digits 2 and 15, "%2f".
    for (unsigned char c : text) {
        if (c == ' ') {
            out += '+';
        } else if (c < 0x20 || c > 0x7e || std::strchr(reserved, c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string ZqStorageTool::StorageUnescape(std::string_view stored) {
    std::string out;
    out.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        char c = stored[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < stored.size() && hexValue(stored[i + 1]) >= 0 &&
                   hexValue(stored[i + 2]) >= 0) {
            // For "%2f" this is 2 * 16 + 15 = 47, the code of "/".
            out += static_cast<char>(hexValue(stored[i + 1]) * 16 + hexValue(stored[i + 2]));
            // Skips the two digits; the loop itself steps over the "%".
            i += 2;
        } else {
            out += c;
        }
    }
    // Checked only once all is decoded, because one character may be spread over several "%xx"
    // groups.
    return toValidUtf8(std::move(out));
}

std::string ZqStorageTool::GetString(std::string_view key, std::optional<std::string_view> defaultValue) {
    std::string fallback(defaultValue.value_or(""));
    std::string result = fallback;
    guarded("GetString", [&] {
        // A missing key returns the default untouched, without a trip through the escaping that
        // could alter ill-formed UTF-8. The default given to the store is escaped because the
        // result gets unescaped.
        if (prefs().HasKey(key)) result = StorageUnescape(prefs().GetString(key, StorageEscape(fallback)));
    });
    return result;
}

void ZqStorageTool::SetString(std::string_view key, std::string_view value) {
    guarded("SetString", [&] { prefs().SetString(key, StorageEscape(value)); });
}

std::int32_t ZqStorageTool::GetInt(std::string_view key, std::int32_t defaultValue) {
    std::int32_t result = defaultValue;
    // The assignment happens only if the store returns, so a throw keeps the caller's default.
    guarded("GetInt", [&] { result = prefs().GetInt(key, defaultValue); });
    return result;
}

void ZqStorageTool::SetInt(std::string_view key, std::int32_t value) {
    guarded("SetInt", [&] { prefs().SetInt(key, value); });
}

float ZqStorageTool::GetFloat(std::string_view key, float defaultValue) {
    float result = defaultValue;
    guarded("GetFloat", [&] { result = prefs().GetFloat(key, defaultValue); });
    return result;
}

void ZqStorageTool::SetFloat(std::string_view key, float value) {
    guarded("SetFloat", [&] { prefs().SetFloat(key, value); });
}

bool ZqStorageTool::HasKey(std::string_view key) {
    bool result = false;
    guarded("HasKey", [&] { result = prefs().HasKey(key); });
    return result;
}

void ZqStorageTool::SaveData() {
    // The disk write runs on the store's own thread, so only what Save itself throws is caught
    // here.
    guarded("SaveData", [] { prefs().Save(); });
}

std::string ZqStorageTool::storagePath() { return Engine::current().application().persistentDataPath; }

std::string ZqStorageTool::objectFile(std::string_view name) {
    // Separators are refused even where the relative path would be acceptable, so each object file
    // lies directly in storagePath().
    if (!isSafeRelativePath(name) || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos)
        throw std::invalid_argument("ZqStorageTool: refused object name " + std::string(name));
    return storagePath() + "/" + std::string(name) + ".data";
}

} // namespace zq
