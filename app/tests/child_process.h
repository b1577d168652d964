#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zq::test_support {

struct Finished {
    int exitStatus = -1; // -1: ended by a signal or killed at the deadline
    std::string output;  // stdout and stderr together
    double seconds = 0;
};

struct ChildProcess {
    std::vector<std::string> argv; // argv[0] is the program's path
    // Set in the child's environment (an empty value unsets the variable).
    std::vector<std::pair<std::string, std::string>> env;
    std::string workingDir; // empty: this process's
};

// Runs the program with its output on one pipe until that pipe closes (the
// program and everything it started that kept the pipe have ended). onOutput
// sees the output so far and may act on the child (send a signal). The child
// is killed at the deadline.
Finished runChild(const ChildProcess& child, double deadlineSeconds,
                  const std::function<void(pid_t, const std::string&)>& onOutput = {});

// The processes whose parent is pid, from /proc.
std::vector<pid_t> childrenOf(pid_t pid);
bool processExists(pid_t pid);

} // namespace zq::test_support
