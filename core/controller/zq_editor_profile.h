#pragma once
#include "platform/base/object.h"

#include <string>
#include <vector>

namespace zq {

// A data asset of the content tools: the root paths of dynamic bones. The
// client's own code does not read it.
class ZqEditorProfile : public Object {
public:
    explicit ZqEditorProfile(std::string name = "ZqEditorProfile") : name_(std::move(name)) {}
    const std::string& name() const override { return name_; }
    const char* typeName() const override { return "ZqEditorProfile"; }

    std::vector<std::string> listDynamicBoneRootPath;

private:
    std::string name_;
};

} // namespace zq
