/*
 * Runs a program as a child process for tests, collecting its output under a deadline, and looks
 * up processes by id. runChild() forks, joins the child's output and error streams in one pipe,
 * and reads it until it ends or time runs out. Its callback gets the process id while the child
 * still runs, so a test can act on it in the middle of a run. childrenOf() and processExists()
 * read /proc and so depend on Linux.
 */
#include "app/tests/child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zq::test_support {

Finished runChild(const ChildProcess& child, double deadlineSeconds,
                  const std::function<void(pid_t, const std::string&)>& onOutput) {
    using Clock = std::chrono::steady_clock;
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    const auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        for (const auto& [name, value] : child.env) {
            // An empty value removes the variable from the child's environment instead of setting
            // it to nothing.
            if (value.empty()) unsetenv(name.c_str());
            else setenv(name.c_str(), value.c_str(), 1);
        }
        // _exit leaves without running the exit handlers or flushing the buffers copied from the
        // parent. 126 tells a failed change of directory from 127, a program that could not be
        // started.
        if (!child.workingDir.empty() && chdir(child.workingDir.c_str()) != 0) _exit(126);
        std::vector<std::string> copy = child.argv;
        std::vector<char*> argv;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent has to give up its writing end, or the pipe would never report its end once the
    // child is gone.
    close(fds[1]);
    Finished f;
    bool killed = false;
    for (;;) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // The kill is sent once and the loop goes on, so output still in the pipe is collected.
        if (elapsed > deadlineSeconds && !killed) {
            kill(pid, SIGKILL);
            killed = true;
        }
        // Whatever the child left behind holding the pipe goes at the deadline too.
        if (elapsed > deadlineSeconds + 10) break;
        pollfd p{fds[0], POLLIN, 0};
        // Waits 50 ms at most, so the deadline is checked even while the child is silent.
        if (poll(&p, 1, 50) > 0) {
            char buf[4096];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            f.output.append(buf, static_cast<std::size_t>(n));
            // Passes everything read so far, not just the new piece, so a text split across two
            // reads can still be found.
            if (onOutput) onOutput(pid, f.output);
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // A child ended by a signal has no exit status, so the field keeps its initial value.
    if (WIFEXITED(status)) f.exitStatus = WEXITSTATUS(status);
    return f;
}

std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        // Process directories have purely numeric names; the other entries of /proc are skipped.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // pid (comm) state ppid ...: the name may hold blanks and brackets.
        const auto close = stat.rfind(')');
        // A process that ended since the listing yields no text and is passed over here. For "42
        // (sh) S 7" the rest is " S 7", read as state S and parent 7.
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        pid_t ppid = 0;
        if (rest >> state >> ppid && ppid == parent)
            out.push_back(static_cast<pid_t>(std::atoi(name.c_str())));
    }
    return out;
}

// A missing stat file reads as empty text without a bracket, which gives false.
bool processExists(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    // A zombie has ended; only its parent's wait is left.
    return close != std::string::npos && stat.compare(close + 1, 3, " Z ") != 0;
}

} // namespace zq::test_support
