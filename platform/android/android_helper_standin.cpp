/*
 * Defines static methods of the Java helper class in JavaWorld, answered by native code. The asset
 * methods read files below the engine's streamingAssetsPath, and the rest give fixed device facts
 * or ask the engine to stop. The engine is looked up at each call instead of being captured, so
 * these handlers hold no reference to one that has gone.
 */
#include "platform/android/java_world.h"
#include "platform/base/relative_path.h"
#include "platform/engine/engine.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace zq {

namespace {
constexpr const char* kHelper = "com.ombrel.yolt.AndroidHelper";
} // namespace

void installAndroidHelperStandIn() {
    auto& w = JavaWorld::instance();
    w.defineStatic(kHelper, "getAssetBytes", [](const std::vector<Value>& args) -> Value {
        const std::string* rel = args.empty() ? nullptr : args[0].asText();
        Engine* e = Engine::tryCurrent();
        // A missing or non-text argument, no engine, a path that isSafeRelativePath refuses and a
        // file that does not open all give the same empty value.
        if (!rel || !e || !isSafeRelativePath(*rel)) return {};
        std::ifstream in(std::filesystem::path(e->application().streamingAssetsPath) / *rel,
                         std::ios::binary);
        if (!in) return {};
        auto bytes =
            std::make_shared<JavaBytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return Value::box(std::move(bytes));
    });
    // Shared by the two methods below. An empty file gives an empty string and so counts as
    // existing; nullopt means it could not be read.
    auto packaged = [](const std::vector<Value>& args) -> std::optional<std::string> {
        const std::string* rel = args.empty() ? nullptr : args[0].asText();
        Engine* e = Engine::tryCurrent();
        if (!rel || !e || !isSafeRelativePath(*rel)) return std::nullopt;
        std::ifstream in(std::filesystem::path(e->application().streamingAssetsPath) / *rel,
                         std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    w.defineStatic(kHelper, "isAssetExists", [packaged](const std::vector<Value>& args) -> Value {
        return Value(packaged(args).has_value());
    });
    w.defineStatic(kHelper, "getAssetString", [packaged](const std::vector<Value>& args) -> Value {
        auto text = packaged(args);
        return text ? Value(std::move(*text)) : Value();
    });
    w.defineStatic(kHelper, "getLocalMacAddress",
                   [](const std::vector<Value>&) -> Value { return Value("02:00:00:00:00:00"); });
    w.defineStatic(kHelper, "getSdkVersion", [](const std::vector<Value>&) -> Value { return Value(30); });
    w.defineStatic(kHelper, "killApplication", [](const std::vector<Value>&) -> Value {
        // Asks the main loop to stop rather than ending the process; without an engine it does
        // nothing.
        if (Engine* e = Engine::tryCurrent()) e->requestStop();
        return {};
    });
}

} // namespace zq
