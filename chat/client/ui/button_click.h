#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <cstdint>

namespace zq {
class Button;
}

namespace zq::parlo {

// A button that raises the older event table's send event.
class ButtonClick : public Component {
public:
    const char* typeName() const override { return "ButtonClick"; }
    void start() override;
    void onDestroy() override;
    void SendMessage();

private:
    Ref<Button> button_;
    std::uint64_t listener_ = 0;
};

} // namespace zq::parlo
