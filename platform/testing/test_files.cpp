/*
 * Reads and writes whole files in binary mode, with the byte versions going through the text ones,
 * so no newline is translated.
 */
#include "platform/testing/test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace zq::test_support {

namespace fs = std::filesystem;

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << p;
        // ADD_FAILURE records the failure without leaving the function, so the caller goes on with
        // an empty string.
        return {};
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes readBytes(const fs::path& p) {
    const std::string text = readText(p);
    return {text.begin(), text.end()};
}

void writeText(const fs::path& p, std::string_view text) {
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A failed open is reported here too, since the stream's fail state persists through write.
    if (!out) ADD_FAILURE() << "cannot write " << p;
}

void writeBytes(const fs::path& p, const Bytes& b) {
    writeText(p, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

} // namespace zq::test_support
