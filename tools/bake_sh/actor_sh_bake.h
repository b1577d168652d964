#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace zq {

// The character lighting bake from the command line: runs the artists' bake
// tool on an actor with the given profile and writes the coefficients and
// the environment angle back into the profile's source file.
class ActorSHBake {
public:
    struct Options {
        std::string cubeMapPath;
        std::string profilePath;
        int degree = 2;
        // The profile's own angle when not given.
        std::optional<float> angle;
        std::uint32_t seed = 0x5eed1234u;
    };

    static std::string Usage();
    // Nothing, with a one-line reason in error, for a bad command line.
    static std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);
    // 0 when the profile was rewritten, 1 when the bake or a file failed; the
    // bake's lines go to out, failures to err.
    static int Run(const Options& options, std::ostream& out, std::ostream& err);
};

} // namespace zq
