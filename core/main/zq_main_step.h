#pragma once
#include <functional>
#include <string>

namespace zq {

class ZqMain;

// One named step of the entry component's start. run returns false to end
// the start there: the later steps do not run. An empty run is skipped.
struct ZqMainStep {
    std::string name;
    std::function<bool(ZqMain&)> run;
};

} // namespace zq
