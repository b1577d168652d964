/*
 * Runs the bake with the arguments after the program name; a bad command line exits with 2,
 * distinct from Run's codes.
 */
#include "tools/bake_sh/actor_sh_bake.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = zq::ActorSHBake::Parse(args, error);
    if (!options) {
        std::cerr << "zq_bake_actor_sh: " << error << "\n" << zq::ActorSHBake::Usage() << "\n";
        return 2;
    }
    return zq::ActorSHBake::Run(*options, std::cout, std::cerr);
}
