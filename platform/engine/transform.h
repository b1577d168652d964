#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <memory>
#include <string_view>
#include <vector>

namespace zq {

class GameObject;

// Position, rotation and scale of an object and its place in the hierarchy.
// Every GameObject has exactly one; it owns the child objects, in sibling order.
class Transform final : public Component {
public:
    Transform() = default;
    const char* typeName() const override { return "Transform"; }
    std::shared_ptr<Component> clone() const override { return nullptr; }

    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays, else keeps the local one.
    // A null parent moves the object to the root of its scene. Refused (with a
    // log line) when parent is this transform or one of its descendants.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    bool isChildOf(const Transform& ancestor) const;

    std::size_t childCount() const { return children_.size(); }
    Transform& getChild(std::size_t i) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    // A child by name, or a descendant by path "a/b/c"; inactive ones too.
    Transform* find(std::string_view nameOrPath) const;

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p) {
        localPosition_ = p;
        touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        touch();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 deg) {
        localRotation_ = Quaternion::euler(deg);
        touch();
    }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s);

    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 deg) { setRotation(Quaternion::euler(deg)); }
    // World scale as far as a vector can hold it (exact without skew).
    Vector3 lossyScale() const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 transformPoint(Vector3 p) const;
    Vector3 inverseTransformPoint(Vector3 p) const;
    Vector3 transformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 inverseTransformDirection(Vector3 d) const { return Quaternion::inverse(rotation()) * d; }
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void translate(Vector3 d) {
        localPosition_ += d;
        touch();
    }

    // Set whenever the pose of this transform or of an ancestor is set (also
    // to the same value) or its parent changes, and from the start; only the
    // owner clears it.
    bool hasChanged() const { return changed_; }
    void setHasChanged(bool on) { changed_ = on; }

private:
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    friend struct detail::Lifecycle;

    Transform* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    bool changed_ = true;

    // Marks this transform and its descendants changed.
    void touch();
};

} // namespace zq
