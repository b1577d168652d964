// The run command (scripts/run-client.sh) as a newcomer meets it: its help,
// signals through the script, a kill of the script, the brief console and
// fresh folders, seen from outside through its output, exit status and the
// processes it leaves.
#include "app/tests/child_process.h"
#include "platform/testing/temp_dir.h"
#include "resources/files/file_utils.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zq::test_support::ChildProcess;
using zq::test_support::Finished;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string lastLine(const std::string& out) {
    std::string s = out;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    const auto nl = s.rfind('\n');
    return nl == std::string::npos ? s : s.substr(nl + 1);
}

// The folder named on the run command's last line.
fs::path logFolderOf(const std::string& out) {
    const std::string prefix = "run-client: the client's whole log is in ";
    const std::string line = lastLine(out);
    return line.rfind(prefix, 0) == 0 ? fs::path(line.substr(prefix.size())) : fs::path();
}

class RunCommand : public ::testing::Test {
protected:
    // The script on this build's client and peers, from a working folder of its own.
    ChildProcess script(std::vector<std::string> args,
                        std::vector<std::pair<std::string, std::string>> env = {}) {
        ChildProcess c;
        c.argv = {"/bin/bash", ZQ_RUN_CLIENT};
        c.argv.insert(c.argv.end(), args.begin(), args.end());
        c.env = {{"ZQ_CLIENT", ZQ_CLIENT},
                 {"ZQ_BUILD_DIR", ZQ_BUILD_DIR},
                 {"ZQ_LOG_DIR", (root / "logs").string()},
                 {"ZQ_CONSOLE", ""},
                 {"ZQ_NO_CDN", ""},
                 {"ZQ_SECOND_RUN", ""},
                 {"ZQ_GAME_SERVER", ""},
                 {"ZQ_CHAT_SERVER", ""}};
        c.env.insert(c.env.end(), env.begin(), env.end());
        c.workingDir = root.string();
        return c;
    }

    // A package of its own whose start script is the text given.
    fs::path package(const std::string& mainLua) {
        const fs::path dir = root / "package";
        fs::create_directories(dir / "Lua");
        std::string stored = mainLua;
        zq::FileUtils::DecryptBuffer(stored);
        std::ofstream(dir / "Lua/Main.lua", std::ios::binary) << stored;
        return dir;
    }

    zq::test_support::TempDir tmp{"zq_run_command_test"};
    const fs::path& root = tmp.path();
};

TEST_F(RunCommand, HelpPrintsTheUsageAndStartsNothing) {
    // A client that notes each call before it runs, so the test sees what the script started.
    const fs::path calls = root / "calls.txt";
    const fs::path wrapper = root / "client.sh";
    std::ofstream(wrapper) << "#!/bin/sh\necho \"$*\" >> '" << calls.string() << "'\nexec '" << ZQ_CLIENT
                           << "' \"$@\"\n";
    fs::permissions(wrapper, fs::perms::owner_all);
    for (const char* help : {"--help", "-h"}) {
        fs::remove(calls);
        ChildProcess c = script({help, "--seconds", "30"}, {{"ZQ_CLIENT", wrapper.string()}});
        Finished f = zq::test_support::runChild(c, 30);
        EXPECT_EQ(f.exitStatus, 0) << f.output;
        EXPECT_NE(f.output.find("usage: scripts/run-client.sh"), std::string::npos) << f.output;
        EXPECT_NE(f.output.find("ZQ_CONSOLE=full"), std::string::npos) << f.output;
        // The client's own options, from the client itself.
        EXPECT_NE(f.output.find("usage: zq_client [options]"), std::string::npos) << f.output;
        EXPECT_NE(f.output.find("--console C"), std::string::npos) << f.output;
        // Asked for its usage only; no server, no run, no log folder.
        EXPECT_EQ(readFile(calls), "--help\n") << f.output;
        for (const char* started : {"zq_gameserver:", "run-client: local CDN", "zq_client: package",
                                    "run-client: the client's whole log"})
            EXPECT_EQ(f.output.find(started), std::string::npos) << started << "\n" << f.output;
        EXPECT_FALSE(fs::exists(root / "logs")) << f.output;
    }
}

// SIGINT and SIGTERM sent to the script (as Ctrl-C or a service manager
// would) reach the client once; it stops as it does on its own signal, the
// script stops the servers and names the log folder last.
TEST_F(RunCommand, ASignalToTheScriptStopsTheClientCleanly) {
    for (int sig : {SIGINT, SIGTERM}) {
        fs::remove_all(root / "logs");
        bool sent = false;
        ChildProcess c = script({"--seconds", "120"}, {{"ZQ_NO_CDN", "1"}});
        Finished f = zq::test_support::runChild(c, 90, [&](pid_t pid, const std::string& out) {
            // After the servers' first exchange, so that they run too.
            if (!sent && out.find("ServerDemo: logged in") != std::string::npos) sent = kill(pid, sig) == 0;
        });
        const std::string name = sig == SIGINT ? "SIGINT" : "SIGTERM";
        ASSERT_TRUE(sent) << f.output;
        EXPECT_EQ(f.exitStatus, 0) << name << "\n" << f.output;
        EXPECT_NE(f.output.find("zq_client: stopping on " + name), std::string::npos) << f.output;
        EXPECT_NE(f.output.find("zq_client: stopped after"), std::string::npos) << f.output;
        EXPECT_NE(f.output.find("zq_gameserver: stopping;"), std::string::npos) << f.output;
        const fs::path logs = logFolderOf(f.output);
        EXPECT_EQ(logs, root / "logs") << f.output;
        // The whole log is there, up to the stop.
        const std::string log = readFile(root / "logs/client.log");
        EXPECT_NE(log.find("zq_client: stopping on " + name), std::string::npos) << log;
        EXPECT_NE(log.find("zq_client: stopped after"), std::string::npos) << log;
    }
}

// A script killed outright runs no clean-up of its own; the client and the
// servers see their parent go and stop by themselves.
TEST_F(RunCommand, KillingTheScriptLeavesNoChild) {
    std::vector<pid_t> children;
    bool killed = false;
    ChildProcess c = script({"--seconds", "120"}, {{"ZQ_NO_CDN", "1"}});
    Finished f = zq::test_support::runChild(c, 90, [&](pid_t pid, const std::string& out) {
        if (killed || out.find("ServerDemo: logged in") == std::string::npos) return;
        children = zq::test_support::childrenOf(pid);
        killed = kill(pid, SIGKILL) == 0;
    });
    ASSERT_TRUE(killed) << f.output;
    // The client and the game and chat servers.
    EXPECT_GE(children.size(), 3u) << f.output;
    // The output pipe closed, so every child has let go of it; none is left over.
    for (pid_t child : children) {
        for (int i = 0; i < 200 && zq::test_support::processExists(child); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(zq::test_support::processExists(child)) << "process " << child << " runs on\n"
                                                             << f.output;
    }
    // The client stopped cleanly, as on a signal of its own.
    const std::string log = readFile(root / "logs/client.log");
    EXPECT_NE(log.find("zq_client: stopping on SIGTERM"), std::string::npos) << log;
    EXPECT_NE(log.find("zq_client: stopped after"), std::string::npos) << log;
}

// The client writes the brief console itself, a line as it is written: a
// start script that prints and then never returns (so its first frame never
// ends) still has its line on the console, and the stop ends the loop.
TEST_F(RunCommand, AScriptsOwnPrintReachesTheBriefConsoleWithinItsFrame) {
    const fs::path pkg = package("print('my own line')\nwhile true do end\n");
    bool seen = false;
    ChildProcess c = script({"--package", pkg.string(), "--seconds", "120"});
    Finished f = zq::test_support::runChild(c, 90, [&](pid_t pid, const std::string& out) {
        if (!seen && out.find("[info] my own line") != std::string::npos) seen = kill(pid, SIGTERM) == 0;
    });
    EXPECT_TRUE(seen) << f.output;
    EXPECT_EQ(f.exitStatus, 0) << f.output;
    EXPECT_NE(f.output.find("zq_client: stopping on SIGTERM"), std::string::npos) << f.output;
    EXPECT_EQ(logFolderOf(f.output), root / "logs") << f.output;
}

// Every run starts from a fresh persistent folder unless --persistent names
// one, also on the caller's own package and without the CDN, and the folder
// goes with the run.
TEST_F(RunCommand, OwnPackageAndNoCdnRunsGetAFreshPersistentFolder) {
    const fs::path pkg = package("print('fresh run')\n");
    const std::regex storage("persistent storage ([^,]+), platform");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> env;
    };
    for (const Case& k : std::vector<Case>{
             {"--package", {"--package", pkg.string(), "--frames", "3", "--fixed-step", "0.05"}, {}},
             {"ZQ_NO_CDN=1", {"--frames", "3", "--fixed-step", "0.05"}, {{"ZQ_NO_CDN", "1"}}},
         }) {
        std::vector<std::string> folders;
        for (int run = 0; run < 2; ++run) {
            Finished f = zq::test_support::runChild(script(k.args, k.env), 60);
            EXPECT_EQ(f.exitStatus, 0) << k.what << "\n" << f.output;
            std::smatch m;
            ASSERT_TRUE(std::regex_search(f.output, m, storage)) << k.what << "\n" << f.output;
            folders.push_back(m[1]);
            EXPECT_NE(f.output.find("AB_Android/ is empty"), std::string::npos) << k.what << "\n" << f.output;
            EXPECT_FALSE(fs::exists(folders.back())) << k.what << ": the run's folder is left behind";
        }
        EXPECT_NE(folders[0], folders[1]) << k.what;
    }
    // Named, it is used (and kept).
    const fs::path mine = root / "mine";
    Finished f = zq::test_support::runChild(
        script({"--package", pkg.string(), "--persistent", "mine", "--frames", "3", "--fixed-step", "0.05"}),
        60);
    EXPECT_EQ(f.exitStatus, 0) << f.output;
    EXPECT_NE(f.output.find("persistent storage " + mine.string() + ","), std::string::npos) << f.output;
    EXPECT_TRUE(fs::is_directory(mine));
}

// Elsewhere than on Android no SDK bridge answers: the start-up chain says
// so in one line and ends, rather than waiting for ids that never come and
// then blaming the network.
TEST_F(RunCommand, APlatformWithoutTheSdkBridgeEndsTheChainAtOnce) {
    const std::string line = "[warning] InitGame: platform Linux has no SDK bridge to answer the client ids; "
                             "the start-up chain ends here";
    ChildProcess c =
        script({"--platform", "linux", "--seconds", "60", "--until", "the start-up chain ends here"},
               {{"ZQ_SECOND_RUN", "0"}});
    Finished f = zq::test_support::runChild(c, 120);
    EXPECT_EQ(f.exitStatus, 0) << f.output;
    EXPECT_NE(f.output.find("run-client: local CDN"), std::string::npos) << f.output;
    EXPECT_NE(f.output.find(line), std::string::npos) << f.output;
    for (const char* wrong : {"start-up: 1161", "gave no answer", "[error]"})
        EXPECT_EQ(f.output.find(wrong), std::string::npos) << wrong << "\n" << f.output;
    // Long before the SDK's 30 s limit.
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(f.output, m, std::regex("stopped after [0-9]+ frames, game time ([0-9.]+) s")))
        << f.output;
    EXPECT_LT(std::stod(m[1]), 30.0) << f.output;
}

// The README's fixed-step example: frames go by faster than real time, and
// the SDK stand-in answers on the engine's clock, so the demo's login and the
// chain's client ids arrive within the run's frames.
TEST_F(RunCommand, AFixedStepRunReachesTheDemo) {
    Finished f = zq::test_support::runChild(
        script({"--frames", "100", "--fixed-step", "0.05"}, {{"ZQ_SECOND_RUN", "0"}}), 120);
    EXPECT_EQ(f.exitStatus, 0) << f.output;
    for (const char* line :
         {"SdkDemo: logged in as user 10001", "start-up: 1205 client id arrived",
          "[demo] window demo_window closed", "zq_client: stopped after 100 frames, game time 5.00 s"})
        EXPECT_NE(f.output.find(line), std::string::npos) << line << "\n" << f.output;
    // The tutorial step: the mask's hole over btn_ok (padded by 10) catches
    // the touch on btn_back, then lets btn_ok take its click.
    const auto mask = f.output.find("[demo] tutorial mask: hole 313 755 292 122, btn_back caught");
    const auto ok = f.output.find("[demo] window demo_window: btn_ok clicked");
    EXPECT_NE(mask, std::string::npos) << f.output;
    EXPECT_NE(ok, std::string::npos) << f.output;
    EXPECT_LT(mask, ok) << f.output;
    // btn_ok's press effect plays the click row as the finger goes down.
    const auto press = f.output.find("media: play sfx-[demo_click] demo_click", mask);
    EXPECT_LT(press, ok) << f.output;
    EXPECT_EQ(f.output.find("btn_back clicked"), std::string::npos) << f.output;
}

// An option without its value is named, wherever it stands, and the log
// folder is still named last.
TEST_F(RunCommand, AMissingValueNamesTheOption) {
    const fs::path pkg = package("print('never')\n");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--package", pkg.string(), "--seconds"},
             {"--package", pkg.string(), "--seconds", "--frames", "3"},
         }) {
        Finished f = zq::test_support::runChild(script(args), 60);
        EXPECT_EQ(f.exitStatus, 2) << f.output;
        EXPECT_NE(f.output.find("zq_client: --seconds needs a value"), std::string::npos) << f.output;
        EXPECT_EQ(logFolderOf(f.output), root / "logs") << f.output;
    }
}

} // namespace
