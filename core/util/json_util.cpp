/*
 * Finds a packaged text resource by trying file extensions in turn and returns its decoded text,
 * throwing when nothing matches.
 */
#include "core/util/json_util.h"

#include "platform/base/relative_path.h"
#include "resources/files/file_utils.h"

#include <stdexcept>

namespace zq {

std::string JsonUtil::LoadTextResource(std::string_view resourcePath) {
    // The path is checked before it is joined to the packaged folder, so a refused one never
    // reaches a file read.
    if (!isSafeRelativePath(resourcePath))
        throw std::invalid_argument("JsonUtil: refused resource path " + std::string(resourcePath));
    const std::string base = FileUtils::PackagedFolder() + "/Resources/" + std::string(resourcePath);
    for (const char* ext : {".json", ".txt", ""})
        if (auto bytes = readWholeFile(base + ext)) return FileUtils::TextFromBytes(*bytes);
    throw std::runtime_error("JsonUtil: no text resource " + std::string(resourcePath));
}

} // namespace zq
