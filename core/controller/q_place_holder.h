#pragma once
#include "platform/engine/component.h"

namespace zq {

// A component that only marks an object in a template; it does nothing.
class QPlaceHolder : public Component {
public:
    const char* typeName() const override { return "QPlaceHolder"; }
};

} // namespace zq
