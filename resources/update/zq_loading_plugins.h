#pragma once
#include "platform/engine/component.h"

#include <functional>
#include <string_view>

namespace zq {

// The start calls of the vendor SDKs that loading brings up: the crash
// reporter's handling of uncaught errors, the customer-service SDK, the
// performance agent and the messaging SDK's dependency check. A vendor SDK
// missing from the package costs one log line, never the chain.
class ZqLoadingPlugins : public Component {
public:
    const char* typeName() const override { return "ZqLoadingPlugins"; }
    void start() override;

    static void LoadBugly();
    static void LoadAIHelp();
    void LoadWeTestAPM();
    void LoadFirebase();

    // Runs one vendor call; a Java exception becomes one log line naming the call.
    static void Guarded(std::string_view what, const std::function<void()>& call);
};

} // namespace zq
