/*
 * Holds preferences in a map that is filled from the file on first use, and writes them back
 * through a background thread. Reads and changes call load() first and then work on the map alone.
 * Save() turns the map into text on the calling thread and gives it to Writer, whose drain()
 * passes it to writeStore(). The two threads share only the Writer's fields under its mutex, never
 * the map. Failures of a write come back through the Writer's last error, which Flush() and
 * dirty() consult.
 */
#include "platform/engine/player_prefs.h"

#include "platform/base/log.h"
#include "platform/base/worker_pool.h"
#include "platform/engine/engine.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace zq {

namespace fs = std::filesystem;

namespace {

// The first and last lines of the text. The trailer shows that the text is complete, and no entry
// can be mistaken for it, as an entry has a blank as its second character.
constexpr std::string_view kHeader = "ZQPREFS 1";
constexpr std::string_view kTrailer = "END";

// Keys and texts may hold anything; the line format needs them free of
// blanks and line ends, so those (and '%') are written as %XX.
void escapeTo(std::string& out, std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    // Unsigned, so that bytes from 0x80 up do not count as below 0x20 and are copied as they are,
    // which keeps UTF-8 text unchanged. "a b%" becomes "a%20b%25".
    for (unsigned char c : s) {
        if (c <= 0x20 || c == '%' || c == 0x7f) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

// Takes lower-case digits too, though escapeTo() writes upper case; -1 marks a character that is
// no hex digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reverses escapeTo(). A '%' without two hex digits after it makes the whole text invalid rather
// than being kept literally.
std::optional<std::string> unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both digits must be inside the text: "%4" fails here (0 + 2 >= 2), while "%41" passes
        // and gives "A".
        if (i + 2 >= s.size()) return std::nullopt;
        int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

template <class Int>
std::optional<Int> parseInt(std::string_view s, int base = 10) {
    Int v{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, base);
    // The number must fill the whole text: "12x", an empty text and a value too large for Int all
    // give nothing.
    if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// Loops because write() may take only part of the data; an interrupted call is simply repeated.
void writeAll(int fd, std::string_view data, const std::string& path) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("PlayerPrefs: cannot write " + path + ": " + std::strerror(errno));
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The atomic write of one store text: the temporary, its flush to the
// disk, the rename over the file and the folder's flush.
void writeStore(const std::string& p, const std::string& text) {
    // Beside the target, so that both names are normally on one file system, which rename() needs.
    const std::string tmp = p + ".tmp";
    std::error_code ec;
    fs::path parent = fs::path(p).parent_path();
    // An error here is not examined: if the folder is still missing, the open below fails and
    // reports it.
    if (!parent.empty()) fs::create_directories(parent, ec);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("PlayerPrefs: cannot write " + tmp + ": " + std::strerror(errno));
    try {
        writeAll(fd, text, tmp);
        // The data must be on the disk before the rename; otherwise a crash could leave the final
        // name on a file whose content never got there.
        if (::fsync(fd) != 0)
            throw std::runtime_error("PlayerPrefs: cannot flush " + tmp + ": " + std::strerror(errno));
    } catch (...) {
        ::close(fd);
        // The overload with an error code does not throw for a failed removal, so the first error
        // is the one passed on.
        fs::remove(tmp, ec);
        throw;
    }
    ::close(fd);
    if (::rename(tmp.c_str(), p.c_str()) != 0) {
        // Saved at once, since removing the temporary may change errno.
        int err = errno;
        fs::remove(tmp, ec);
        throw std::runtime_error("PlayerPrefs: cannot replace " + p + ": " + std::strerror(err));
    }
    // The rename itself must reach the disk too.
    int dfd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

} // namespace

// The store's writer thread and what the main thread hands it: the newest
// text not yet taken (later saves replace it) and how the last write went.
class PlayerPrefs::Writer {
public:
    explicit Writer(std::string path) : path_(std::move(path)) {}
    // Runs before any member is destroyed, so a drain() still at work keeps its mutex and texts.
    ~Writer() { pool_.waitIdle(); }

    // Leaves the text for drain() and returns without touching the disk. If A is being written
    // when B and then C arrive, C replaces B, and only A and C are written.
    void save(std::string text) {
        {
            std::lock_guard lk(mu_);
            next_ = std::move(text);
            if (busy_) return; // the running write takes it next
            // Set under the lock together with the text, so at most one drain() is posted at a
            // time.
            busy_ = true;
        }
        pool_.post([this] { drain(); });
    }
    // busy_ turns false only once no text is left, so this also covers texts that came during a
    // write. The error is not cleared by throwing: further calls throw again until a later write
    // succeeds.
    void flush() {
        std::unique_lock lk(mu_);
        idle_.wait(lk, [this] { return !busy_; });
        if (!lastError_.empty()) throw std::runtime_error(lastError_);
    }
    bool failed() const {
        std::lock_guard lk(mu_);
        return !lastError_.empty();
    }

private:
    // Runs on the pool's thread and writes until no newer text is waiting. The lock is held except
    // during the write itself, so save() does not wait for the disk.
    void drain() {
        std::unique_lock lk(mu_);
        while (next_) {
            std::string text = std::move(*next_);
            // A moved-from optional still counts as holding a value; without the reset the loop
            // would not end.
            next_.reset();
            lk.unlock();
            std::string error;
            try {
                writeStore(path_, text);
            } catch (const std::exception& e) {
                error = e.what();
                EngineLog::instance().error(error);
            }
            lk.lock();
            // After a successful write error is empty, which wipes out an earlier failure.
            lastError_ = std::move(error);
        }
        // Cleared under the same lock that found next_ empty. A save() therefore either sees busy_
        // set and has its text taken by this loop, or posts a new drain(); no text is left lying.
        busy_ = false;
        idle_.notify_all();
    }

    const std::string path_;
    mutable std::mutex mu_;
    std::condition_variable idle_;
    std::optional<std::string> next_;
    bool busy_ = false;
    std::string lastError_;
    WorkerPool pool_{1}; // last: it goes first, waiting for a write under way
};

PlayerPrefs::PlayerPrefs(std::string file) : file_(std::move(file)) {}

// Defined here because unique_ptr needs the complete Writer to delete it.
PlayerPrefs::~PlayerPrefs() = default;

// Save() clears dirty_ before the write has ended, so a failed write shows through the writer
// instead.
bool PlayerPrefs::dirty() const { return dirty_ || (writer_ && writer_->failed()); }

// Without an engine, or with no persistent path set, the file goes to the working directory. The
// result is stored in file_, so an engine that appears later does not change it.
const std::string& PlayerPrefs::path() {
    if (file_.empty()) {
        Engine* e = Engine::tryCurrent();
        std::string dir = e ? e->application().persistentDataPath : std::string();
        file_ = (dir.empty() ? std::string(".") : dir) + "/prefs.dat";
    }
    return file_;
}

// One line per entry, in key order, so equal stores give equal texts. Examples are "s name
// Ann%20B", "i level 7" and, for 0.5, "f vol 3f000000".
std::string PlayerPrefs::serialize(const std::map<std::string, Entry, std::less<>>& entries) {
    std::string out(kHeader);
    out += '\n';
    char num[32];
    for (const auto& [key, value] : entries) {
        if (const auto* s = std::get_if<std::string>(&value)) {
            out += "s ";
            escapeTo(out, key);
            out += ' ';
            escapeTo(out, *s);
        } else if (const auto* i = std::get_if<std::int32_t>(&value)) {
            out += "i ";
            escapeTo(out, key);
            auto r = std::to_chars(num, num + sizeof num, *i);
            out += ' ';
            // to_chars writes no terminating zero; the end it returns gives the length.
            out.append(num, r.ptr);
        } else {
            // The bit pattern: exact for every float, NaN and infinities included.
            out += "f ";
            escapeTo(out, key);
            // Padded to eight digits because parse() accepts no other length.
            std::snprintf(num, sizeof num, " %08x",
                          static_cast<unsigned>(std::bit_cast<std::uint32_t>(std::get<float>(value))));
            out += num;
        }
        out += '\n';
    }
    out += kTrailer;
    out += '\n';
    return out;
}

// Adds to out without clearing it, and entries read before a failure stay there. When a key occurs
// twice, the later line wins.
bool PlayerPrefs::parse(std::string_view text, std::map<std::string, Entry, std::less<>>& out) {
    auto nextLine = [&](std::string_view& line) {
        std::size_t nl = text.find('\n');
        if (nl == std::string_view::npos) return false; // a line without its end is cut short
        line = text.substr(0, nl);
        text.remove_prefix(nl + 1);
        return true;
    };
    std::string_view line;
    if (!nextLine(line) || line != kHeader) return false;
    while (nextLine(line)) {
        // Complete only if nothing follows the trailer.
        if (line == kTrailer) return text.empty();
        if (line.size() < 2 || line[1] != ' ') return false;
        char kind = line[0];
        std::string_view rest = line.substr(2);
        // Escaped keys hold no blank, so the first one ends the key. An empty value is valid: "s k
        // " gives the key "k" and an empty text.
        std::size_t sp = rest.find(' ');
        if (sp == std::string_view::npos) return false;
        auto key = unescape(rest.substr(0, sp));
        std::string_view value = rest.substr(sp + 1);
        if (!key) return false;
        if (kind == 's') {
            auto v = unescape(value);
            if (!v) return false;
            out.insert_or_assign(std::move(*key), std::move(*v));
        } else if (kind == 'i') {
            auto v = parseInt<std::int32_t>(value);
            if (!v) return false;
            out.insert_or_assign(std::move(*key), *v);
        } else if (kind == 'f') {
            if (value.size() != 8) return false;
            auto v = parseInt<std::uint32_t>(value, 16);
            if (!v) return false;
            out.insert_or_assign(std::move(*key), std::bit_cast<float>(*v));
        } else {
            return false;
        }
    }
    // The lines ran out before the trailer, so the end of the text is missing.
    return false;
}

void PlayerPrefs::load() {
    if (loaded_) return;
    // Set before reading, so the file is tried only once; after a failure the store goes on with
    // whatever was read.
    loaded_ = true;
    const std::string& p = path();
    std::error_code ec;
    // What an interrupted save left behind never replaced the file: drop it.
    fs::remove(p + ".tmp", ec);
    // Having no file yet is normal and is not logged; the store starts empty.
    if (!fs::is_regular_file(p, ec)) return;
    std::ifstream in(p, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        EngineLog::instance().error("PlayerPrefs: cannot read " + p);
        return;
    }
    if (!parse(text, entries_))
        EngineLog::instance().error("PlayerPrefs: " + p + " is damaged; kept the " +
                                    std::to_string(entries_.size()) + " entries before the damage");
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    load();
    // The map's std::less<> lets it search by string_view without building a std::string.
    auto it = entries_.find(key);
    if (it != entries_.end())
        if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(defaultValue);
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    load();
    auto it = entries_.find(key);
    if (it != entries_.end())
        if (const auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
    return defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    load();
    auto it = entries_.find(key);
    if (it != entries_.end())
        if (const auto* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    load();
    // Replaces the kind along with the value: a text set over an integer makes GetInt() give its
    // default from then on.
    entries_.insert_or_assign(std::string(key), std::string(value));
    dirty_ = true;
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    load();
    entries_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    load();
    entries_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

bool PlayerPrefs::HasKey(std::string_view key) {
    load();
    return entries_.find(key) != entries_.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    load();
    auto it = entries_.find(key);
    // Deleting an absent key changes nothing and so does not make the store dirty.
    if (it == entries_.end()) return;
    entries_.erase(it);
    dirty_ = true;
}

void PlayerPrefs::DeleteAll() {
    // Needed even though all is cleared: otherwise the first read afterwards would load the old
    // entries back.
    load();
    entries_.clear();
    dirty_ = true;
}

void PlayerPrefs::Save() {
    // Without this, a Save() before any other use would replace the file with an empty store, and
    // a later load() could delete the temporary being written.
    load();
    const std::string& p = path();
    if (!writer_) writer_ = std::make_unique<Writer>(p);
    writer_->save(serialize(entries_));
    dirty_ = false;
}

// Waits only for texts already handed over; changes made since the last Save() are not written by
// it.
void PlayerPrefs::Flush() {
    if (writer_) writer_->flush();
}

} // namespace zq
