#include "platform/ui/rich_text.h"

namespace zq {

Material& RichText::fontMaterial() {
    if (!instance_) {
        instance_ = fontSharedMaterial ? std::make_shared<Material>(*fontSharedMaterial)
                                       : std::make_shared<Material>();
        instance_->name += " (Instance)";
    }
    return *instance_;
}

} // namespace zq
