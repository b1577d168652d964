/*
 * Walks folders for files whose names match a pattern, spells out an object's place in the scene
 * hierarchy, and makes short hexadecimal identifiers. The file search is one recursive function
 * that appends to a list owned by its caller, so a whole tree ends up in a single vector. The
 * functions keep no state of their own; the identifier takes its random words and time from the
 * current engine when there is one.
 */
#include "resources/assets/utility.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

#include <fnmatch.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>

namespace zq::Core {

namespace fs = std::filesystem;

std::vector<std::string> Utility::GetAllFilePaths(const std::string& path, const std::string& pattern) {
    std::vector<std::string> files;
    GetAllFiles(path, files, pattern);
    return files;
}

void Utility::GetAllFiles(const std::string& folder, std::vector<std::string>& files,
                          const std::string& pattern) {
    std::error_code ec;
    std::vector<fs::path> own, subfolders;
    // Errors go to ec instead of being thrown: a folder that cannot be opened ends the loop at
    // once, and what was collected before a later error is kept.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status st = it->symlink_status(ec);
        // A failed status skips just this entry, since a successful increment clears ec before the
        // loop tests it.
        if (ec || fs::is_symlink(st)) continue;
        // The pattern is not applied to folder names, so "*.png" still searches every real
        // sub-folder. FNM_PERIOD makes a leading dot match only a literal dot: "*" leaves out
        // ".hidden".
        if (fs::is_directory(st)) subfolders.push_back(it->path());
        else if (fs::is_regular_file(st) &&
                 fnmatch(pattern.c_str(), it->path().filename().c_str(), FNM_PERIOD) == 0)
            own.push_back(it->path());
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(own.begin(), own.end());
    std::sort(subfolders.begin(), subfolders.end());
    for (const auto& f : own) files.push_back(f.string());
    for (const auto& d : subfolders) GetAllFiles(d.string(), files, pattern);
}

std::string Utility::GetGameObjectPath(const GameObject& obj) {
    std::string path = "/" + obj.name();
    for (const Transform* t = obj.transform().parent(); t; t = t->parent())
        path = "/" + t->gameObject().name() + path;
    return path;
}

std::string Utility::GetShortGuid() {
    Engine* engine = Engine::tryCurrent();
    std::uint64_t product = 1;
    for (int i = 0; i < 4; ++i) {
        // Without an engine the words are fixed and the time stays 0, so each such call returns
        // the same text.
        const std::uint32_t word =
            engine ? engine->random().next() : 0x9e3779b9u * static_cast<std::uint32_t>(i + 1);
        // Adding one gives factors from 1 to 256, so a zero byte does not wipe out the product.
        for (int b = 0; b < 4; ++b) product *= static_cast<std::uint64_t>(((word >> (8 * b)) & 0xff) + 1);
    }
    // Ticks: 100-nanosecond units since the start of year 1, of the local time.
    std::int64_t localMillis = 0;
    if (engine) {
        const WallClock& clock = engine->wallClock();
        localMillis = clock.unixMillis() + std::int64_t{clock.utcOffsetMinutes()} * 60000;
    }
    // A millisecond is 10000 ticks, so 1000 ms adds 10000000 to the constant, which is the tick
    // count at the Unix epoch. The subtraction below is unsigned and may wrap, which is well
    // defined.
    const std::uint64_t ticks = static_cast<std::uint64_t>(localMillis) * 10000u + 621355968000000000ull;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%" PRIx64, product - ticks);
    return buf;
}

} // namespace zq::Core
