/*
 * Keeps the object hierarchy and turns local poses into world poses. Only local position, rotation
 * and scale are stored; world values are worked out on each call by walking up the parents, and
 * world setters convert back to local ones. Pose setters call touch, which marks the whole
 * subtree. Moves to another parent go through Lifecycle, so sibling lists, scenes and active state
 * change together.
 */
#include "platform/engine/transform.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/internal.h"
#include "platform/engine/scene.h"

#include <algorithm>

namespace zq {

using detail::Lifecycle;

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Counts a transform as its own child, which setParent relies on to refuse parenting an object to
// itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::getChild(std::size_t i) const { return *children_.at(i)->transform_; }

int Transform::siblingIndex() const {
    auto* v = Lifecycle::siblings(*gameObject_);
    if (!v) return 0;
    for (std::size_t i = 0; i < v->size(); ++i)
        if ((*v)[i].get() == gameObject_) return static_cast<int>(i);
    return 0;
}

void Transform::setLocalScale(Vector3 s) {
    // Comes before the equality test, so setting the same scale still marks the subtree; only the
    // layout note is skipped.
    touch();
    if (s == localScale_) return;
    localScale_ = s;
    if (Engine* e = Engine::tryCurrent()) e->noteLayoutChange();
}

void Transform::setSiblingIndex(int index) {
    auto* v = Lifecycle::siblings(*gameObject_);
    if (!v) return;
    int from = siblingIndex();
    int last = static_cast<int>(v->size()) - 1;
    int to = std::clamp(index, 0, last);
    if (from == to) return;
    if (Engine* e = Engine::tryCurrent()) e->noteStructureChange();
    auto item = std::move((*v)[static_cast<std::size_t>(from)]);
    // index means the final place, so the item is taken out first: moving A in A B C D from 0 to 2
    // leaves B C D, and inserting at 2 gives B C A D.
    v->erase(v->begin() + from);
    v->insert(v->begin() + to, std::move(item));
    if (!parent_ && gameObject_->scene_) Lifecycle::renumberRoots(*gameObject_->scene_);
}

void Transform::setAsLastSibling() {
    if (auto* v = Lifecycle::siblings(*gameObject_)) setSiblingIndex(static_cast<int>(v->size()) - 1);
}

Transform* Transform::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Transform* t = this;
    while (!path.empty()) {
        auto pos = path.find('/');
        std::string_view name = path.substr(0, pos);
        path = pos == std::string_view::npos ? std::string_view{} : path.substr(pos + 1);
        if (name.empty()) return nullptr;
        const Transform* next = nullptr;
        for (auto& c : t->children_)
            if (c->name() == name) {
                next = c->transform_;
                // The first match is final: with two children named a, the path a/b fails if only
                // the second has a b.
                break;
            }
        if (!next) return nullptr;
        if (pos != std::string_view::npos && path.empty()) return nullptr; // trailing "/"
        t = next;
    }
    return const_cast<Transform*>(t);
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    GameObject& g = *gameObject_;
    if (parent == parent_) return;
    if (Engine* e = Engine::tryCurrent()) e->noteStructureChange();
    // Without this check the parent links could form a ring, and the upward walks, such as root,
    // would never end.
    if (parent && parent->isChildOf(*this)) {
        EngineLog::instance().error("Cannot make \"" + g.name() + "\" a child of itself or of its own child");
        return;
    }
    if (!parent_ && g.template_) {
        EngineLog::instance().error("A template (\"" + g.name() +
                                    "\") cannot be put into a hierarchy; instantiate it");
        return;
    }
    Scene* target = parent ? parent->gameObject_->scene_ : g.scene_;
    if (!parent && !target) {
        EngineLog::instance().error("\"" + g.name() + "\" belongs to no scene and cannot become a root");
        return;
    }
    // World pose and active state must be read while the old parent is still linked.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool was = g.activeInHierarchy();

    // Holds the object alive while it is in no sibling list, since those lists own it.
    auto self = std::static_pointer_cast<GameObject>(g.shared_from_this());
    Lifecycle::detach(g);
    parent_ = parent;
    if (parent) parent->children_.push_back(self);
    else detail::Lifecycle::addRoot(*target, self);
    if (target != g.scene_) Lifecycle::setScene(g, target);

    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        if (parent) {
            Vector3 ps = parent->lossyScale();
            // A zero parent scale cannot be divided out, so the world value is kept: 6 under 2
            // becomes 3, under 0 stays 6.
            auto div = [](float a, float b) { return b != 0 ? a / b : a; };
            localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        } else {
            localScale_ = ws;
        }
    }

    touch();
    bool now = g.activeInHierarchy();
    if (was && !now) Lifecycle::deactivateTree(g);
    else if (!was && now) Lifecycle::activateTree(g);
}

Vector3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    touch();
}

void Transform::touch() {
    changed_ = true;
    for (const auto& child : children_)
        if (child) child->transform().touch();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = (parent_ ? Quaternion::inverse(parent_->rotation()) * q : q).normalized();
    touch();
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::trs(localPosition_, localRotation_, localScale_);
    // The parent's matrix stands on the left, so a point passes through the local transform first.
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::transformPoint(Vector3 p) const { return localToWorldMatrix().multiplyPoint(p); }

Vector3 Transform::inverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().multiplyPoint(p); }

} // namespace zq
