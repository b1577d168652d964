/*
 * Implements IElement with plain stored values and adds a name, a visibility flag, components and
 * child ids. Components are owned jointly through shared pointers to const, whereas children are
 * bare ids that must be looked up in the layout's element list.
 */
#pragma once
#include "core/ombrel/icomponent.h"
#include "core/ombrel/ielement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zq::OmbrelEng {

// A placed element with its components and its children's element ids;
// the one element kind. Read-only once made.
class ObjectElement final : public IElement {
public:
    static constexpr const char* TypeString = "object";
    // Strings and vectors are taken by value and moved into place, so a caller passing temporaries
    // pays for no deep copy. The values are stored as given, without range checks.
    ObjectElement(std::uint32_t eid, std::string name, Vector2 position, Vector2 size, AnchorXType anchorX,
                  AnchorYType anchorY, float rotation, bool visible,
                  std::vector<std::shared_ptr<const IComponent>> components,
                  std::vector<std::uint32_t> children)
        : eid_(eid), name_(std::move(name)), position_(position), size_(size), anchorX_(anchorX),
          anchorY_(anchorY), rotation_(rotation), visible_(visible), components_(std::move(components)),
          children_(std::move(children)) {}

    const char* typeString() const override { return TypeString; }
    std::uint32_t Eid() const override { return eid_; }
    const std::string& Name() const { return name_; }
    Vector2 Position() const override { return position_; }
    Vector2 Size() const override { return size_; }
    AnchorXType AnchorX() const override { return anchorX_; }
    AnchorYType AnchorY() const override { return anchorY_; }
    float Rotation() const override { return rotation_; }
    bool Visible() const { return visible_; }
    const std::vector<std::shared_ptr<const IComponent>>& Components() const { return components_; }
    // Ids to match against Eid(), in the given order; {2} means the element whose Eid() is 2, not
    // the third one in the list.
    const std::vector<std::uint32_t>& Children() const { return children_; }

private:
    std::uint32_t eid_;
    std::string name_;
    Vector2 position_, size_;
    AnchorXType anchorX_;
    AnchorYType anchorY_;
    float rotation_;
    bool visible_;
    std::vector<std::shared_ptr<const IComponent>> components_;
    std::vector<std::uint32_t> children_;
};

} // namespace zq::OmbrelEng
