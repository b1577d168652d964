// The built client as a user runs it: options, start-script failures and
// signals, seen from outside through its output and exit status.
#include "app/tests/child_process.h"
#include "platform/testing/temp_dir.h"
#include "resources/files/file_utils.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using zq::test_support::Finished;

// Runs the client with args; see runChild.
Finished runClient(const std::vector<std::string>& args, double deadlineSeconds = 30,
                   const std::function<void(pid_t, const std::string&)>& onOutput = {}) {
    // The working folder stays empty, so the client starts in the test's own; the paths passed to
    // it are therefore best absolute.
    zq::test_support::ChildProcess child;
    child.argv.push_back(ZQ_CLIENT);
    child.argv.insert(child.argv.end(), args.begin(), args.end());
    return zq::test_support::runChild(child, deadlineSeconds, onOutput);
}

// Each test gets a new fixture and so its own temporary folder, but several runs within one test
// share it, including what an earlier run left in persistent. Only the package folder is made up
// front.
class ClientProcess : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(root / "package"); }

    // Writes Lua/Main.lua into the test's package as given (scrambled or not).
    void mainLua(const std::string& stored) {
        // Opening the file truncates it, so a second call replaces the script. The stream is a
        // temporary that closes at the end of the statement, which puts the whole script on disk
        // before a client is started.
        fs::create_directories(root / "package/Lua");
        std::ofstream(root / "package/Lua/Main.lua", std::ios::binary) << stored;
    }
    // Makes the stored form of a script by running the decrypting routine over plain text. The
    // tests rely on the client loading the result, while plain text is refused. The text is taken
    // by value, so the caller's string stays as it was.
    static std::string scrambled(std::string text) {
        zq::FileUtils::DecryptBuffer(text);
        return text;
    }
    // Adds the folders after the test's own arguments, so an option left without its value at the
    // end of args would meet --package and be refused.
    std::vector<std::string> onTestPackage(std::vector<std::string> args) const {
        args.insert(args.end(), {"--package", (root / "package").string(), "--persistent",
                                 (root / "persistent").string()});
        return args;
    }

    // Must stay declared before root, which refers to the path held here: members are built in the
    // order of their declaration.
    zq::test_support::TempDir tmp{"zq_client_test"};
    const fs::path& root = tmp.path();
};

// The exit status tells the failures apart: 2 for refused options, 1 for a start script that
// failed or a log file that cannot be written, 0 for a run that ended normally.
TEST_F(ClientProcess, BadOptionsExitWithStatus2AndNameTheOptionAndValue) {
    const std::string step = "must be a number of seconds above 0 and at most 1e9";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // "-1" after an option is taken as its value and fails the range check, whereas "--frames" in
    // the same place means the value is missing. "inf" and "nan" are refused although common
    // number parsers accept them.
    for (const Case& c : std::vector<Case>{
             {{"--fixed-step", "inf", "--frames", "10"}, "--fixed-step \"inf\": " + step},
             {{"--fixed-step", "1e300", "--frames", "1"}, "--fixed-step \"1e300\": " + step},
             {{"--fixed-step", "nan", "--frames", "1"}, "--fixed-step \"nan\": " + step},
             {{"--fixed-step", "0", "--frames", "1"}, "--fixed-step \"0\": " + step},
             {{"--fixed-step", "-1", "--frames", "1"}, "--fixed-step \"-1\": " + step},
             {{"--fixed-step", "0.1"}, "--fixed-step needs --frames or --seconds"},
             {{"--fps", "0"}, "--fps \"0\": must be a whole number from 1 to 1000"},
             {{"--fps", "-30"}, "--fps \"-30\": must be a whole number from 1 to 1000"},
             {{"--fps", "2.5"}, "--fps \"2.5\": must be a whole number from 1 to 1000"},
             {{"--frames", "-1"}, "--frames \"-1\": must be a whole number above 0"},
             {{"--frames", "12x"}, "--frames \"12x\": must be a whole number above 0"},
             {{"--seconds", "-5"}, "--seconds \"-5\": must be a number of seconds above 0"},
             {{"--seconds", "nan"}, "--seconds \"nan\": must be a number of seconds above 0"},
             {{"--status-every", "-1"}, "--status-every \"-1\": must be a number of seconds, 0 or above"},
             {{"--frames"}, "--frames needs a value"},
             {{"--frames", "3", "--seconds"}, "--seconds needs a value"},
             // The next argument is the following option, not the value.
             {{"--seconds", "--frames", "5"}, "--seconds needs a value"},
             {{"--package", "--persistent", "/tmp/x"}, "--package needs a value"},
             {{"--console", "quiet"}, "--console \"quiet\": must be brief or full"},
             {{"--console"}, "--console needs a value"},
             {{"--log-file", ""}, "--log-file \"\": needs a file"},
             {{"--package"}, "--package needs a value"},
             {{"--persistent"}, "--persistent needs a value"},
             {{"--package", ""}, "--package \"\": needs a folder"},
             {{"--platform"}, "--platform needs a value"},
             {{"--platform", "Android"}, "--platform \"Android\": must be android, ios or linux"},
             {{"--platform", "windows"}, "--platform \"windows\": must be android, ios or linux"},
             {{"--platform", ""}, "--platform \"\": must be android, ios or linux"},
             {{"--until"}, "--until needs a value"},
             {{"--until", ""}, "--until \"\": needs a text to wait for"},
             {{"--bogus"}, "unknown option \"--bogus\""},
         }) {
        // Should the client accept a bad option and start running, the 10 s deadline ends it and
        // the status is -1 instead of 2, so the case fails and does not hang.
        Finished f = runClient(c.args, 10);
        std::string line = "zq_client: " + c.message;
        EXPECT_EQ(f.exitStatus, 2) << line << "\n" << f.output;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix check: nothing may be printed ahead of the message.
        EXPECT_EQ(f.output.rfind(line, 0), 0u) << "expected: " << line << "\ngot: " << f.output;
    }
}

// A run that waits for something ends in the frame that logged it, long
// before its time limit, however slowly the machine gets there.
TEST_F(ClientProcess, UntilEndsTheRunAfterTheFrameThatLoggedTheText) {
    const std::string login = "SdkDemo: logged in as user 10001";
    // The client's own limit of 200 s lies below the 240 s deadline. A client that misses the text
    // thus stops by itself with its output complete, and the time check below reports it.
    Finished f = runClient({"--package", ZQ_PACKAGE_DIR, "--persistent", (root / "persistent").string(),
                            "--until", login, "--seconds", "200"},
                           240);
    EXPECT_EQ(f.exitStatus, 0) << f.output;
    const auto seen = f.output.find(login);
    ASSERT_NE(seen, std::string::npos) << f.output;
    // The search starts at the login line, so a stop message printed before it would not count.
    EXPECT_NE(f.output.find("zq_client: stopped after", seen), std::string::npos) << f.output;
    EXPECT_LT(f.seconds, 200) << "the run ended at its limit, not at the line";
}

// The run command's device: the demo logs in through the stand-in SDK, whose
// answers come from its own threads in real time, so the client runs in real
// time until the login line shows and is then stopped as a user would.
TEST_F(ClientProcess, TheRunShowsTheDemoLoggingInThroughTheStandInSdk) {
    const std::string login = "SdkDemo: logged in as user 10001";
    // The callback is handed the whole output so far, so the login text keeps matching on each
    // later call. The flag turns true only when kill succeeds, which leaves a failed attempt free
    // to be repeated.
    bool sent = false;
    auto stopAtLogin = [&](pid_t pid, const std::string& out) {
        // Once: a second signal would not wait for the clean stop.
        if (!sent && out.find(login) != std::string::npos) sent = kill(pid, SIGTERM) == 0;
    };
    const std::vector<std::string> onPackage{"--package", ZQ_PACKAGE_DIR, "--persistent",
                                             (root / "persistent").string()};
    // No --frames or --seconds is given, so the signal is what ends this run. If the login line
    // never shows, the child is killed after 60 s and the status is -1.
    Finished f = runClient(onPackage, 60, stopAtLogin);
    EXPECT_EQ(f.exitStatus, 0) << f.output;
    EXPECT_NE(f.output.find("platform Android"), std::string::npos) << f.output;
    EXPECT_NE(f.output.find("SdkDemo: client id android-sdk2-guest-1001-desktop"), std::string::npos)
        << f.output;
    EXPECT_NE(f.output.find(login), std::string::npos) << f.output;
    // No token or JWT text reaches the output.
    EXPECT_EQ(f.output.find("desktop-stand-in-"), std::string::npos) << f.output;

    // Elsewhere the bridge stays silent: the demo asks and nothing answers.
    std::vector<std::string> linux{"--platform", "linux", "--seconds", "0.5"};
    linux.insert(linux.end(), onPackage.begin(), onPackage.end());
    Finished quiet = runClient(linux, 60);
    EXPECT_EQ(quiet.exitStatus, 0) << quiet.output;
    // Shows that the demo did get as far as asking; without this the two absent lines below would
    // prove nothing.
    EXPECT_NE(quiet.output.find("SdkDemo: asking the SDK"), std::string::npos) << quiet.output;
    EXPECT_EQ(quiet.output.find("SDKAdapter"), std::string::npos) << quiet.output;
    EXPECT_EQ(quiet.output.find("SdkDemo: logged in"), std::string::npos) << quiet.output;
}

// Three frames of 1,000,000 s each ask for 3,000,000 s of game time, and the run has 10 s of real
// time for it. Running into the deadline would show as status -1.
TEST_F(ClientProcess, AHugeFixedStepEndsItsFramesPromptly) {
    mainLua(scrambled("print('Main.lua: ok')"));
    // Before the catch-up was bounded, one such frame took seconds.
    Finished f = runClient(onTestPackage({"--fixed-step", "1000000", "--frames", "3"}), 10);
    EXPECT_EQ(f.exitStatus, 0) << f.output;
    EXPECT_NE(f.output.find("zq_client: stopped after 3 frames"), std::string::npos) << f.output;
}

// With a start-up file the package's loading screen is up; refusing consent
// a second time quits the game, and the client ends its run there.
TEST_F(ClientProcess, TheGamesOwnQuitEndsTheRun) {
    // The fixture's package starts out empty, so the loading screen needs the built-in resources
    // copied in.
    fs::copy(fs::path(ZQ_SOURCE_CONTENT) / "Resources", root / "package/Resources",
             fs::copy_options::recursive);
    std::ofstream(root / "package/IniDomestic.txt") << "{}";
    mainLua(scrambled("print('Main.lua: refusing'); ZqEventMgr.Instance:SendEvent(1178)"));
    // 2000 frames of 0.05 s are 100 s of game time, which serves only as an upper bound. Reaching
    // it means the quit was not followed, and the last check below looks for exactly that.
    Finished f = runClient(onTestPackage({"--fixed-step", "0.05", "--frames", "2000"}), 20);
    EXPECT_EQ(f.exitStatus, 0) << f.output;
    EXPECT_NE(f.output.find("Main.lua: refusing"), std::string::npos) << f.output;
    EXPECT_NE(f.output.find("zq_client: the application asked to quit"), std::string::npos) << f.output;
    EXPECT_EQ(f.output.find("stopped after 2000 frames"), std::string::npos) << f.output;
}

TEST_F(ClientProcess, AFailedStartScriptGivesItsPathAndExitStatus1) {
    const std::string file = (root / "package/Lua/Main.lua").string();
    std::string garbage;
    // A fixed byte pattern, the same on each run: 5, 78, 151, 224, 41 and so on. As 73 is odd, the
    // 200 bytes are all different, and they include a zero byte at i = 35 (2560 % 256).
    for (int i = 0; i < 200; ++i) garbage += static_cast<char>((i * 73 + 5) % 256);
    struct Case {
        const char* what;
        // No value means that no Main.lua is written at all, which is not the same as an empty
        // one.
        std::optional<std::string> stored;
        std::vector<std::string> fragments;
    };
    for (const Case& c : std::vector<Case>{
             {"missing",
              std::nullopt,
              {"cannot open Main.lua (not in the update folder", "nor in the package " + file}},
             {"garbage", garbage, {"Main.lua (read from the package " + file + ") does not compile"}},
             {"plain",
              std::string("-- the start\nprint('hello')\n"),
              {"Main.lua (read from the package " + file + ") does not compile", "plain Lua text",
               "zq_luapack"}},
             {"syntax",
              scrambled("print('a'\n"),
              {"Main.lua (read from the package " + file + ") does not compile"}},
             {"raising",
              scrambled("error('no start today')"),
              {"Main.lua (read from the package " + file + "): Main.lua:1: no start today"}},
         }) {
        // Clears away the script of the case before, so the missing case holds wherever it stands
        // in the table. mainLua makes the folder again.
        fs::remove_all(root / "package/Lua");
        if (c.stored) mainLua(*c.stored);
        Finished f = runClient(onTestPackage({"--frames", "3", "--fixed-step", "0.05"}), 20);
        // The failure happens at the start but decides the status at the end: the three frames
        // still run, as checked below, and the client then returns 1.
        EXPECT_EQ(f.exitStatus, 1) << c.what << "\n" << f.output;
        // Each fragment may stand anywhere in the output, in any order. In the raising case
        // "Main.lua:1" is Lua's own position, so the script has to be loaded under its short name
        // and not its full path.
        for (const auto& frag : c.fragments)
            EXPECT_NE(f.output.find(frag), std::string::npos) << c.what << ": " << frag << "\n" << f.output;
        EXPECT_NE(f.output.find("[error] "), std::string::npos) << c.what;
        // The host carries on without its scripts.
        EXPECT_NE(f.output.find("zq_client: stopped after 3 frames"), std::string::npos) << c.what << "\n"
                                                                                         << f.output;
    }
    // The same options and folders with a sound script give 0, which ties the 1 above to the
    // script alone.
    mainLua(scrambled("print('Main.lua: fine')"));
    Finished ok = runClient(onTestPackage({"--frames", "3", "--fixed-step", "0.05"}), 20);
    EXPECT_EQ(ok.exitStatus, 0) << ok.output;
}

TEST_F(ClientProcess, SigtermEndsAScriptThatLoopsForEver) {
    // The loop sits at the top level of the start script, so loading it never returns. A stop flag
    // looked at between frames would not be reached; the signal has to break into the running Lua
    // code. The print tells the test when the loop is about to begin.
    mainLua(scrambled("print('Main.lua: looping')\nlocal n = 0\nwhile true do n = n + 1 end\n"));
    for (int sig : {SIGTERM, SIGINT}) {
        // The clock's zero point stands for "no signal sent yet". It is declared inside the loop
        // so that the SIGINT round starts unset again.
        Clock::time_point sent{};
        Finished f = runClient(onTestPackage({}), 40, [&](pid_t pid, const std::string& out) {
            if (sent == Clock::time_point{} && out.find("Main.lua: looping") != std::string::npos) {
                // Let the loop get hot (compiled) first.
                usleep(300000);
                // Taken before kill, so that the measured time covers the delivery of the signal
                // as well. Setting it also keeps later calls of the callback from signalling
                // again.
                sent = Clock::now();
                kill(pid, sig);
            }
        });
        // Stops the test if the looping line never appeared, since a time measured from an unset
        // point would mean nothing.
        ASSERT_NE(sent, Clock::time_point{}) << f.output;
        // runClient has returned by now, so this spans the time from the signal until the client's
        // output pipe closed.
        const double afterSignal = std::chrono::duration<double>(Clock::now() - sent).count();
        // A loop the signal did not end runs into the 40 s deadline; a clean
        // stop on a loaded machine can take a few seconds.
        EXPECT_LT(afterSignal, 15.0) << f.output;
        // A start script broken off by a signal does not count as a failed one, which would give
        // 1.
        EXPECT_EQ(f.exitStatus, 0) << f.output;
        EXPECT_NE(f.output.find("interrupted: the client is stopping"), std::string::npos) << f.output;
        EXPECT_NE(
            f.output.find(std::string("zq_client: stopping on ") + (sig == SIGTERM ? "SIGTERM" : "SIGINT")),
            std::string::npos)
            << f.output;
        EXPECT_NE(f.output.find("zq_client: stopped after"), std::string::npos) << f.output;
    }
}

TEST_F(ClientProcess, TheStartSaysWhichUpdateFolderIsUsed) {
    mainLua(scrambled("print('Main.lua: from the package')"));
    // The folder's name ends in the platform, Android when no --platform is given, and the message
    // prints it with the final slash.
    const std::string folder = (root / "persistent/AB_Android/").string();
    // Nothing has been put into the persistent folder yet, so this run reports the update folder
    // as empty and falls back on the package's script.
    Finished empty = runClient(onTestPackage({"--frames", "1", "--fixed-step", "0.05"}), 20);
    EXPECT_NE(empty.output.find("update folder " + folder + " is empty"), std::string::npos) << empty.output;
    // The update folder mirrors the package's layout: the same Lua/Main.lua below it takes the
    // place of the package's copy. The package's script stays where it is, so the second run has
    // both to choose from.
    fs::create_directories(root / "persistent/AB_Android/Lua");
    std::ofstream(root / "persistent/AB_Android/Lua/Main.lua", std::ios::binary)
        << scrambled("print('Main.lua: from the update folder')");
    Finished used = runClient(onTestPackage({"--frames", "1", "--fixed-step", "0.05"}), 20);
    EXPECT_NE(used.output.find("update folder " + folder + " holds 1 file, read instead of the package's"),
              std::string::npos)
        << used.output;
    // The message alone could be wrong about what was loaded; the line printed by the script
    // proves which copy ran.
    EXPECT_NE(used.output.find("Main.lua: from the update folder"), std::string::npos) << used.output;
}

// The brief console tells the run's story and the scripts' lines; the log
// file gets every line. A file that cannot be written stops the start.
TEST_F(ClientProcess, TheLogFileHoldsEveryLineTheBriefConsoleTheStory) {
    mainLua(scrambled("print('mine: hello')"));
    const fs::path logFile = root / "client.log";
    Finished f = runClient(onTestPackage({"--console", "brief", "--log-file", logFile.string(), "--frames",
                                          "3", "--fixed-step", "0.05"}),
                           20);
    EXPECT_EQ(f.exitStatus, 0) << f.output;
    // Read only after the client has ended, when its last lines are in the file.
    std::ifstream in(logFile);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line : {"[info] mine: hello", "[info] zq_client: stopped after 3 frames"}) {
        EXPECT_NE(f.output.find(line), std::string::npos) << line << "\n" << f.output;
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    // The host's narration is in the file only.
    EXPECT_NE(log.find("[info] SDKAdapter Init"), std::string::npos) << log;
    // Together with the check above this separates the two outputs: the same line must be in the
    // file and missing from the brief console.
    EXPECT_EQ(f.output.find("SDKAdapter Init"), std::string::npos) << f.output;

    Finished full = runClient(onTestPackage({"--frames", "3", "--fixed-step", "0.05"}), 20);
    EXPECT_NE(full.output.find("[info] SDKAdapter Init"), std::string::npos) << "full is the default\n"
                                                                             << full.output;

    // The folders above the log file do not exist, and the client is expected to give up, not
    // create them. --frames 1 keeps the run short should it start anyway.
    Finished bad = runClient(
        onTestPackage({"--log-file", (root / "no/such/folder/x.log").string(), "--frames", "1"}), 20);
    EXPECT_EQ(bad.exitStatus, 1) << bad.output;
    EXPECT_EQ(bad.output.rfind(
                  "zq_client: cannot write the log file " + (root / "no/such/folder/x.log").string(), 0),
              0u)
        << bad.output;
}

TEST_F(ClientProcess, RepeatedErrorLinesAreFoldedAndStatusLinesAreSparse) {
    // The handler raises an error in each of the 60 frames. The console should print the first in
    // full and fold the other 59 into a count.
    mainLua(scrambled("UpdateBeat:Add(function() error('beat failed') end)"));
    Finished f =
        runClient(onTestPackage({"--frames", "60", "--fixed-step", "0.05", "--status-every", "0"}), 20);
    // Errors raised while the frames run leave the status at 0, unlike an error in the start
    // script itself.
    EXPECT_EQ(f.exitStatus, 0) << f.output;
    std::size_t errors = 0;
    // Counts the hits; moving on by one after each keeps find from returning the same one again.
    for (std::size_t at = 0; (at = f.output.find("beat failed", at)) != std::string::npos; ++at) ++errors;
    EXPECT_EQ(errors, 1u) << f.output;
    EXPECT_NE(f.output.find("... repeated 59 times"), std::string::npos) << f.output;
    // The space after "frame" matters: the closing line "stopped after 60 frames" must not be
    // taken for a status line.
    EXPECT_EQ(f.output.find("zq_client: frame "), std::string::npos) << "--status-every 0: no status lines";
}

} // namespace
