#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zq {

// The engine's key-value preference store: text, 32-bit integer and float
// values by key, kept in one file in persistent storage.
//
// Changes live in memory until Save() (or the engine's shut-down) writes them.
// A save copies the store's text and hands it to a writer thread, so that
// the frame does not wait for the disk; saves that come while one is being
// written are joined into one write of the newest text. Each write puts the
// whole store in "<file>.tmp", flushes it to the disk and renames it over
// the file, so a crash or a kill at any point of a save leaves either the
// old store or the new one, never a mixture. The file is read on first use;
// a leftover ".tmp" of an interrupted save is discarded then. Main thread
// only; the store waits for its writes when it is destroyed.
class PlayerPrefs {
public:
    using Entry = std::variant<std::string, std::int32_t, float>;

    // file: the store's path; empty means "prefs.dat" in the application's
    // persistent storage, fixed at first use.
    explicit PlayerPrefs(std::string file = {});
    ~PlayerPrefs();
    PlayerPrefs(const PlayerPrefs&) = delete;
    PlayerPrefs& operator=(const PlayerPrefs&) = delete;

    // A read of a key that holds another kind of value gives the default.
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0);
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Starts writing the store now and returns. A write that fails leaves the
    // previous file as it was, is written to the engine log and leaves the
    // store dirty, so that the next save (or the shut-down) tries again.
    void Save();
    // Waits for the writes handed over so far; throws std::runtime_error when
    // the last of them failed.
    void Flush();
    // Whether there are changes not on the disk: not saved yet, or their
    // write failed.
    bool dirty() const;

    // The path of the store's file (after first use).
    const std::string& path();

    // The file's text for a store, and the store read back from such a text.
    // A line that is not understood ends the reading: the entries before it
    // are kept and the result says the text was damaged.
    static std::string serialize(const std::map<std::string, Entry, std::less<>>& entries);
    static bool parse(std::string_view text, std::map<std::string, Entry, std::less<>>& out);

private:
    class Writer;
    void load();

    std::string file_;
    std::unique_ptr<Writer> writer_; // made at the first save
    bool loaded_ = false;
    bool dirty_ = false;
    std::map<std::string, Entry, std::less<>> entries_;
};

} // namespace zq
