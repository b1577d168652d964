/*
 * Fills component members from template fields that hold node paths, sprites or skeleton data.
 * Each reader looks up a key in a JSON object and registers a callback with the template links,
 * which hand it the node or asset. A value of the wrong kind ends in a Bad exception. The
 * callbacks hold the destination by reference and the key as a bare pointer, so both must stay
 * valid until the callbacks have run.
 */
#pragma once
#include "platform/content/template_fields.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/render/sprite.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// Template field readers the mini-game's readers share beyond the content
// library's own: lists of node references, sprites and skeleton data.
namespace zq::minigame::fields {

using content::TemplateLinks;
using content::fields::Bad;
using content::fields::field;

// A list of node paths; each element takes the component of type T there.
template <class T>
void readRefList(const nlohmann::json& e, const char* key, std::vector<Ref<T>>& out, TemplateLinks& links,
                 const char* what) {
    // Without a value the list keeps its previous contents, whereas an empty array clears it.
    auto* v = field(e, key);
    if (!v) return;
    if (!v->is_array()) throw Bad(std::string(key) + " is not a list of node paths");
    // Sized before any callback is registered, because each one writes to its own index; out must
    // not shrink before they have run.
    out.assign(v->size(), Ref<T>());
    for (std::size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_string()) throw Bad(std::string(key) + " holds an element that is not a node path");
        links.node(key, (*v)[i].template get<std::string>(), [&out, i, what](GameObject& node) {
            T* target;
            // A GameObject is the node itself and not a component on it, so the lookup is bypassed
            // for that type.
            if constexpr (std::is_same_v<T, GameObject>) target = &node;
            else target = node.getComponent<T>();
            if (!target) throw Bad("node \"" + node.name() + "\" has no " + what);
            out[i] = Ref<T>(target);
        });
    }
}

inline void readSprite(const nlohmann::json& e, const char* key, std::shared_ptr<Sprite>& out,
                       TemplateLinks& links) {
    content::fields::readAsset(e, key, Sprite::kKind, links, [&out, key](std::shared_ptr<Asset> a) {
        // The cast gives null both for a null asset and for one of another kind. Testing a as well
        // tells them apart: the first clears out, the second throws.
        out = std::dynamic_pointer_cast<Sprite>(a);
        if (a && !out) throw Bad(std::string(key) + " is not a sprite");
    });
}

inline void readSkeletonData(const nlohmann::json& e, const char* key, std::shared_ptr<SkeletonData>& out,
                             TemplateLinks& links) {
    content::fields::readAsset(e, key, SkeletonData::kindValue(), links, [&out, key](std::shared_ptr<Asset> a) {
        out = std::dynamic_pointer_cast<SkeletonData>(a);
        if (a && !out) throw Bad(std::string(key) + " is not skeleton data");
    });
}

} // namespace zq::minigame::fields
