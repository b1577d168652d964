#include "platform/android/java_world.h"
#include "platform/base/relative_path.h"
#include "platform/engine/engine.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace zq {

namespace {
constexpr const char* kHelper = "com.ombrel.yolt.AndroidHelper";
} // namespace

void installAndroidHelperStandIn() {
    auto& w = JavaWorld::instance();
    w.defineStatic(kHelper, "getAssetBytes", [](const std::vector<Value>& args) -> Value {
        const std::string* rel = args.empty() ? nullptr : args[0].asText();
        Engine* e = Engine::tryCurrent();
        if (!rel || !e || !isSafeRelativePath(*rel)) return {};
        std::ifstream in(std::filesystem::path(e->application().streamingAssetsPath) / *rel, std::ios::binary);
        if (!in) return {};
        auto bytes = std::make_shared<JavaBytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return Value::box(std::move(bytes));
    });
    w.defineStatic(kHelper, "getLocalMacAddress",
                   [](const std::vector<Value>&) -> Value { return Value("02:00:00:00:00:00"); });
    w.defineStatic(kHelper, "getSdkVersion", [](const std::vector<Value>&) -> Value { return Value(30); });
    w.defineStatic(kHelper, "killApplication", [](const std::vector<Value>&) -> Value {
        if (Engine* e = Engine::tryCurrent()) e->requestStop();
        return {};
    });
}

} // namespace zq
