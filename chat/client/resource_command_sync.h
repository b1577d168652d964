#pragma once
#include <string>

namespace zq::parlo {

// A loader of one kind of resource, run at once.
template <class T>
class ResourceCommandSync {
public:
    virtual ~ResourceCommandSync() = default;
    virtual T execute(const std::string& resName) = 0;
};

} // namespace zq::parlo
