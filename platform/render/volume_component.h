#pragma once

namespace zq {

// One effect of a post-processing profile; an inactive one is left out.
class VolumeComponent {
public:
    virtual ~VolumeComponent() = default;
    virtual const char* typeName() const = 0;
    bool active = true;
};

} // namespace zq
