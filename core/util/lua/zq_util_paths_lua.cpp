/*
 * Gives scripts ZqUtil's path, file, text, time and log functions, plus a small class for building
 * strings. That class holds no text: each handle reaches the same string through text(), so what
 * one handle appends is seen by the others. A script gets a handle from GetStringBuilder, appends
 * to it and reads the result with ToString.
 */
#include "core/util/lua/zq_util_families.h"

#include <string>

namespace zq {

namespace {

// The shared builder as the scripts see it: a handle on ZqUtil's one builder.
struct SharedStringBuilder {
    SharedStringBuilder& Append(const std::string& s) {
        text() += s;
        return *this;
    }
    // A missing argument still ends the line: after "a", AppendLine(nil) leaves "a" and a newline.
    SharedStringBuilder& AppendLine(std::optional<std::string> s) {
        text() += s.value_or("");
        text() += '\n';
        return *this;
    }
    void Clear() { text().clear(); }
    std::string ToString() const { return text(); }
    // Counts bytes, not characters, so a character of three UTF-8 bytes adds 3.
    int Length() const { return static_cast<int>(text().size()); }
    // The builder itself, without emptying it.
    static std::string& text() {
        // The reference is bound on the first use only, so later calls skip
        // ZqUtil::GetStringBuilder. This relies on that function giving the same string object
        // each time.
        static std::string& sb = ZqUtil::GetStringBuilder();
        return sb;
    }
};

} // namespace

void bindZqUtilPaths(lua::LuaState& state, ZqUtilBuilder& b) {
    // The Append and AppendLine lambdas return nothing, so scripts cannot chain them as C++
    // callers can.
    lua::ClassBuilder<SharedStringBuilder>(state, "ZqUtil.StringBuilder")
        .method("Append", [](SharedStringBuilder& s, const std::string& v) { s.Append(v); })
        .method("AppendLine",
                [](SharedStringBuilder& s, std::optional<std::string> v) { s.AppendLine(std::move(v)); })
        .method<&SharedStringBuilder::Clear>("Clear")
        .method<&SharedStringBuilder::ToString>("ToString")
        .property<&SharedStringBuilder::Length>("Length");

    b.staticFunction("GetStringBuilder",
                     [] {
                         // Called for its effect on the shared string; the result is dropped
                         // because the handle finds the string through text().
                         ZqUtil::GetStringBuilder();
                         return SharedStringBuilder{};
                     })
        .staticFunction("GetFileName", [](std::string_view p) { return ZqUtil::GetFileName(p); })
        .staticFunction("GetStreamAssetsPath", [] { return ZqUtil::GetStreamAssetsPath(); })
        .staticFunction("GetStreamAssetsPathForPc", [] { return ZqUtil::GetStreamAssetsPathForPc(); })
        .staticFunction("GetPersistentPath", [] { return ZqUtil::GetPersistentPath(); })
        .staticFunction("GetTemporaryPath", [] { return ZqUtil::GetTemporaryPath(); })
        .staticFunction("DeletePersistentFile", [](std::string_view f) { ZqUtil::DeletePersistentFile(f); })
        .staticFunction(
            "WriteAllTextToPersistentFile",
            [](std::string_view f, std::string_view info) { ZqUtil::WriteAllTextToPersistentFile(f, info); })
        .staticFunction("GetFileContent", [](std::string_view f) { return ZqUtil::GetFileContent(f); })
        .staticFunction("WriteLog", [](std::string_view m) { ZqUtil::WriteLog(m); })
        .staticFunction("Trim", [](std::string_view s) { return ZqUtil::Trim(s); })
        .staticFunction("GetDownloadResSizeDec",
                        [](std::int64_t a, std::int64_t c) { return ZqUtil::GetDownloadResSizeDec(a, c); })
        .staticFunction("GetDateTimeNowStr", [](bool utc) { return ZqUtil::GetDateTimeNowStr(utc); })
        .staticFunction("GetRealtimeSinceStartup", [] { return ZqUtil::GetRealtimeSinceStartup(); })
        .staticFunction<&ZqUtil::ColorToColor32>("ColorToColor32")
        .staticFunction("SetDebugLog", [](bool on) { ZqUtil::SetDebugLog(on); })
        .staticFunction("LuaLog", [](std::optional<std::string> m) { ZqUtil::LuaLog(m.value_or("")); });
}

} // namespace zq
