/*
 * Gives tests a component that points at another object, and the reader that builds it from
 * template JSON. The reader adds the component at once but leaves its target to a link, whose
 * callback sets it when given the node.
 */
#pragma once
#include "platform/content/template_component_readers.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"

#include <nlohmann/json.hpp>

#include <string>

namespace zq::content::test {

// A component that names another object of its scene ("target": a node path).
struct Follow : Component {
    Ref<GameObject> target;
    void remapReferences(const ObjectRemap& copies) override { copies.apply(target); }
};

inline void addFollowReader() {
    TemplateComponentReaders::Instance().add(
        "Follow", TemplateComponentReaders::LinkingReader(
                      [](GameObject& go, const nlohmann::json& e, TemplateLinks& links) {
                          // A reference to the component itself, not to a local, so the callback
                          // below may outlive this reader but not the component.
                          auto& f = go.addComponent<Follow>();
                          links.node("target", e["target"].get<std::string>(),
                                     [&f](GameObject& node) { f.target = Ref<GameObject>(node); });
                      }));
}

} // namespace zq::content::test
