#pragma once
#include "platform/engine/component.h"

namespace zq {

// A scene's marker: a separator line in the log when it starts.
class ZqTest001 : public Component {
public:
    const char* typeName() const override { return "ZqTest001"; }
    static constexpr const char* kLine = " -------------------------------------------- ";
    void start() override;
};

} // namespace zq
