/*
 * Implements the path, file, text and time helpers on top of the current engine's settings and
 * clocks. Calls that take a file name check it first and only then touch the disk; writing and
 * deleting build their path on the update folder, while reading is left to FileUtils. Size texts
 * go through an integer rounding routine, trimming through a small UTF-8 decoder, and log names
 * and date texts through one shared time formatter.
 */
#include "core/util/zq_util.h"

#include "core/debug/zq_debug.h"
#include "platform/base/log.h"
#include "platform/base/relative_path.h"
#include "platform/engine/engine.h"
#include "resources/files/file_utils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace zq {

namespace fs = std::filesystem;

bool ZqUtil::useSafeAreaAdaptive = false;

namespace {

// Looked up on each call, never kept, so the settings are those of the engine that is current at
// that moment.
const ApplicationSettings& app() { return Engine::current().application(); }

void requireSafe(std::string_view fileName, const char* op) {
    if (!isSafeRelativePath(fileName))
        throw std::invalid_argument(
            std::string("ZqUtil.") + op +
            ": refused file name outside the update folder: " + std::string(fileName));
}

// A value in [0, 2^63) to two decimals, halves away from zero, after first
// rounding to seven significant digits (what a single-precision number can
// honestly claim).
std::string twoDecimals(float value) {
    char digits[32];
    // Example 1.125: the digits are "1.125000e+00", so m is 1125000, exp is -6 and shift is -4.
    // Dividing by 10000 gives 112 with remainder 5000, a half, so the result is 113 hundredths,
    // "1.13".
    std::snprintf(digits, sizeof digits, "%.6e", static_cast<double>(value));
    // d.dddddde±XX -> an integer mantissa of 7 digits and its decimal exponent.
    std::string m;
    for (const char* p = digits; *p && *p != 'e'; ++p)
        if (*p != '.') m += *p;
    int exp = std::atoi(std::strchr(digits, 'e') + 1) - 6; // value = m * 10^exp
    // Shift to hundredths: value * 100 = m * 10^(exp + 2).
    int shift = exp + 2;
    unsigned long long hundredths;
    unsigned long long mant = std::strtoull(m.c_str(), nullptr, 10);
    if (shift >= 0) {
        // Seven digits hold no part below a hundredth here, so nothing is rounded. The largest
        // quotient SizeText passes is about 8.8e12, which fits easily in 64 bits as hundredths.
        hundredths = mant;
        for (int i = 0; i < shift; ++i) hundredths *= 10;
    } else if (shift < -7) {
        // The mantissa is below 10^7 and the divisor would be at least 10^8, so the result rounds
        // to 0; leaving early also keeps the power of ten from overflowing.
        hundredths = 0;
    } else {
        unsigned long long div = 1;
        for (int i = 0; i < -shift; ++i) div *= 10;
        hundredths = mant / div;
        // Comparing twice the remainder with the divisor finds halves exactly, without floating
        // point.
        if ((mant % div) * 2 >= div) ++hundredths;
    }
    char out[48];
    std::snprintf(out, sizeof out, "%llu.%02llu", hundredths / 100, hundredths % 100);
    return out;
}

bool isUnicodeSpace(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0d) || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f ||
           c == 0x3000;
}

// The code point starting at s[i] and its length; an ill-formed byte reads as
// itself (not a space).
char32_t decodeAt(std::string_view s, std::size_t i, std::size_t& len) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    len = 1;
    if (c < 0x80) return c;
    // n is the number of continuation bytes the lead byte announces; a stray continuation byte
    // gives 0 and is rejected on the next line, as is a sequence cut off by the end of the text.
    int n = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
    if (n == 0 || i + static_cast<std::size_t>(n) >= s.size()) return 0xfffd;
    // Keeps the lead byte's payload bits: 5, 4 or 3 for n of 1, 2 or 3. E3 80 80 starts as 3,
    // becomes 0xC0 and then 0x3000.
    char32_t cp = c & (0x3f >> n);
    for (int k = 1; k <= n; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((cc & 0xc0) != 0x80) return 0xfffd;
        cp = (cp << 6) | (cc & 0x3f);
    }
    // Set only once the whole sequence has proved well formed; until then len stays 1, so a caller
    // steps over a bad byte alone.
    len = static_cast<std::size_t>(n) + 1;
    return cp;
}

std::string stamp(const DateTime& t, bool millis) {
    char buf[40];
    if (millis)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day, t.hour,
                      t.minute, t.second, t.millisecond);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                      t.minute, t.second);
    return buf;
}

} // namespace

std::string& ZqUtil::GetStringBuilder() {
    static std::string sb;
    // The same string is returned each time, so this also wipes what an earlier caller still
    // refers to.
    sb.clear();
    return sb;
}

std::string ZqUtil::GetFileName(std::string_view inputPath) {
    std::size_t sep = inputPath.rfind('\\');
    if (sep == std::string_view::npos) sep = inputPath.rfind('/');
    std::size_t start = sep == std::string_view::npos ? 0 : sep + 1;
    std::size_t dot = inputPath.rfind('.');
    // In "dir.v2/file" the dot at 3 lies before start 7 and is ignored; in ".hidden" both are 0,
    // so the name is empty.
    std::size_t end = (dot == std::string_view::npos || dot < start) ? inputPath.size() : dot;
    return std::string(inputPath.substr(start, end - start));
}

std::string ZqUtil::GetStreamAssetsPath() { return "jar:file://" + app().dataPath + "!/assets/"; }

std::string ZqUtil::GetStreamAssetsPathForPc() { return app().dataPath + "!assets/"; }

std::string ZqUtil::GetPersistentPath() {
    // Callers append the file name directly, so the folder has to end in a slash.
    std::string folder = FileUtils::UpdateFolder();
    fs::create_directories(folder);
    return folder;
}

std::string ZqUtil::GetTemporaryPath() { return app().temporaryCachePath + "/"; }

void ZqUtil::DeletePersistentFile(std::string_view fileName) {
    requireSafe(fileName, "DeletePersistentFile");
    fs::path p = GetPersistentPath() + std::string(fileName);
    // A missing file or a folder fails this test, so both are left alone without an error.
    if (fs::is_regular_file(p)) fs::remove(p);
}

void ZqUtil::WriteAllTextToPersistentFile(std::string_view fileName, std::string_view info) {
    requireSafe(fileName, "WriteAllTextToPersistentFile");
    fs::path p = GetPersistentPath() + std::string(fileName);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("ZqUtil.WriteAllTextToPersistentFile: cannot write " + p.string());
    out.write(info.data(), static_cast<std::streamsize>(info.size()));
    // Pushes buffered bytes out so that a full disk shows in the check below; a failure while the
    // stream is being destroyed would go unnoticed.
    out.flush();
    if (!out) throw std::runtime_error("ZqUtil.WriteAllTextToPersistentFile: cannot write " + p.string());
}

std::optional<std::string> ZqUtil::GetFileContent(std::string_view fileName) {
    requireSafe(fileName, "GetFileContent");
    return FileUtils::LoadStringFromFileSync(fileName);
}

std::string ZqUtil::WriteLog(std::string_view message) {
    std::string name = stamp(Engine::current().wallClock().local(), false);
    for (char& c : name)
        if (c == ' ' || c == '/' || c == ':') c = '_';
    std::string base = app().persistentDataPath;
    if (base.empty()) base = ".";
    fs::path dir = fs::path(base) / "TestLog";
    fs::create_directories(dir);
    fs::path file = dir / (name + "Log.txt");
    // Tries _2, _3 and so on until a name is free.
    for (int n = 2; fs::exists(file); ++n) file = dir / (name + "Log_" + std::to_string(n) + ".txt");
    {
        // The inner block closes the file before its path is logged and returned.
        std::ofstream out(file, std::ios::binary);
        out.write(message.data(), static_cast<std::streamsize>(message.size()));
        out << '\n';
        out.flush();
        if (!out) throw std::runtime_error("ZqUtil.WriteLog: cannot write " + file.string());
    }
    EngineLog::instance().info("已生成对应的Log文件 Path : " + file.string());
    return file.string();
}

std::string ZqUtil::Trim(std::string_view str) {
    std::size_t begin = 0, len = 0;
    while (begin < str.size() && isUnicodeSpace(decodeAt(str, begin, len))) begin += len;
    std::size_t end = begin, i = begin;
    // Scans forward because UTF-8 is decoded from lead bytes. end moves only past non-spaces, so
    // inner ones stay: "  a b" followed by a tab gives begin 2, end 5. With spaces alone end stays
    // at begin and the result is empty.
    while (i < str.size()) {
        char32_t c = decodeAt(str, i, len);
        i += len;
        if (!isUnicodeSpace(c)) end = i;
    }
    return std::string(str.substr(begin, end - begin));
}

std::string ZqUtil::SizeText(std::int64_t bytes) {
    // The larger unit has to be tested first. Counts up to 1024, negative ones included, fall
    // through as plain numbers, so twoDecimals never sees a negative value.
    if (bytes > 1048576) return twoDecimals(static_cast<float>(bytes) / 1048576.0f) + "M";
    if (bytes > 1024) return twoDecimals(static_cast<float>(bytes) / 1024.0f) + "K";
    return std::to_string(bytes);
}

std::string ZqUtil::GetDownloadResSizeDec(std::int64_t num1, std::int64_t num2) {
    return SizeText(num1) + "/" + SizeText(num2);
}

std::string ZqUtil::GetDateTimeNowStr(bool isUTC) {
    WallClock& clock = Engine::current().wallClock();
    return stamp(isUTC ? clock.utc() : clock.local(), true);
}

float ZqUtil::GetRealtimeSinceStartup() {
    // A float holds about seven digits, so the steps between readings grow coarser the longer the
    // engine runs.
    return static_cast<float>(Engine::current().realtimeSinceStartup());
}

Color32 ZqUtil::ColorToColor32(Color col) { return toColor32(col); }

void ZqUtil::SetDebugLog(bool isOpen) { ZqDebug::IsOutputConsole = isOpen; }

void ZqUtil::LuaLog(std::string_view) {}

} // namespace zq
