#pragma once
#include "platform/android/java_stand_in.h"
#include "platform/base/log.h"
#include <nlohmann/json.hpp>
#include "platform/content/content_system.h"
#include "platform/engine/engine.h"
#include "platform/net/http_client.h"
#include "platform/testing/temp_dir.h"
#include "tools/content_server/content_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class ZqPrefabSysUpdateMgr;

namespace preview_test {

// The preview chain against a real content server on loopback: a package
// with the preview's start-up file, its packaged catalog and bundles, the
// group list; the desktop tool's versions packed by the tool's own packer;
// a content system that fetches through HTTP; every event of the chain
// recorded as "id" or "id:value".
class PreviewChainTest : public ::testing::Test {
protected:
    PreviewChainTest();
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path pkg() const { return dir.path() / "pkg"; }
    std::filesystem::path persist() const { return dir.path() / "persist" / "AB_Android"; }
    std::filesystem::path served() const { return dir.path() / "served"; }

    // One tool version: Lua files Lua/preview/F0 .. F<n-1> (the first is
    // Lua/preview/Hello), and one file a group.
    void toolVersion(const std::string& version, int luaFiles = 1,
                     std::vector<std::string> groups = {"A1", "A2", "B", "C"}, const std::string& salt = "");
    // Packs every tool version and serves it; returns the port.
    int serve();
    // Edits a served catalog (its hash follows).
    void editCatalog(const std::string& version, const std::function<void(nlohmann::json&)>& edit);
    // The group list of the package's configuration.
    void groups(const std::string& fetchInfoJson);

    ZqPrefabSysUpdateMgr& start();
    // Version 1 served and delivered by one whole update.
    void deliverFirstVersion();
    std::filesystem::path storedHello() const { return persist() / "Lua" / "preview" / "Hello.lua"; }
    // The controller goes; the trace and the log start again.
    void restart();
    // A controller whose own chain stops at once (no tool host), for the steps run alone.
    ZqPrefabSysUpdateMgr& startIdle();
    // Steps frames until done holds (or the limit); true when it did.
    bool runUntil(const std::function<bool()>& done, int frames = 3000);
    bool runToEnd(int frames = 3000);
    bool saw(const std::string& event) const;
    std::size_t count(const std::string& prefix) const;
    std::vector<std::string> withPrefix(const std::string& prefix) const;

    test_support::TempDir dir;
    LogCapture log;
    Engine engine;
    // The package's Java side, through which the file layer reads packaged files on Android.
    JavaStandIn java{engine, JavaStandIn::Options{true, "/nonexistent/java_world.json"}};
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<content::ContentSystem> cs;
    std::unique_ptr<tools::ContentServer> server;
    std::vector<std::string> trace;
    GameObject* host = nullptr;
};

} // namespace preview_test
} // namespace zq
