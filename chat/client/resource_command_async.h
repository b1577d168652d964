#pragma once
#include "chat/client/resource_command_exector.h"

#include <string>

namespace zq::parlo {

// A loader run in the background; completions come on the main thread.
class ResourceCommandAsync {
public:
    // Kinds of resource path; none are defined yet.
    enum class ResourceType {};

    virtual ~ResourceCommandAsync() = default;
    virtual void execute(ResourceType type_, const std::string& resourcePath,
                         ResourceCommandExector::OnSuccess onSuccess,
                         ResourceCommandExector::OnFailed onFailed) = 0;
};

} // namespace zq::parlo
