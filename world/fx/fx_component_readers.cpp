/*
 * Registers the readers that fill effect components from JSON template entries. Plain values are
 * stored at once, while references to other nodes arrive as path strings and are queued in
 * TemplateLinks with a callback that fills them in later. Each list is sized before its links are
 * queued, so every callback writes to its own index. Malformed entries throw Bad.
 */
#include "world/fx/fx_component_readers.h"

#include "platform/content/template_fields.h"
#include "platform/media/animator.h"
#include "platform/media/particle_system.h"
#include "platform/render/renderer.h"
#include "world/fx/path_fx_component_readers.h"
#include "world/fx/zq_fx_behaviour.h"
#include "world/fx/zq_fx_rotate.h"
#include "world/fx/zq_scene_fx_behaviour.h"

#include <memory>
#include <string>

namespace zq {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

// A list of node paths whose component of type T fills the list once the
// tree is whole; a node without one fails the template.
template <class T>
void readRefList(const json& e, const char* key, ZqFxBehaviour& b, std::vector<Ref<T>> ZqFxBehaviour::*list,
                 TemplateLinks& links, const char* what) {
    auto* v = field(e, key);
    // Without the key the list keeps its contents, whereas an empty array clears it.
    if (!v) return;
    if (!v->is_array()) throw Bad(std::string(key) + " is not a list of node paths");
    (b.*list).assign(v->size(), {});
    // The callbacks run later, so they hold a Ref and skip the write if the component has gone by
    // then.
    Ref<ZqFxBehaviour> target(b);
    for (std::size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_string()) throw Bad(std::string(key) + " is not a list of node paths");
        // The callback keeps the member pointer and the index, so the list must not shrink before
        // the links run. what is captured as a bare pointer and must outlive them, as the string
        // literals passed below do.
        links.node(key, (*v)[i].get<std::string>(), [target, list, i, what](GameObject& node) {
            T* c = node.getComponent<T>();
            if (!c) throw Bad("node \"" + node.name() + "\" has no " + what);
            if (ZqFxBehaviour* t = target.get()) (t->*list)[i] = Ref<T>(c);
        });
    }
}

// Works like readRefList(), but links the node itself, so no component is looked up on it.
void readDelays(const json& e, const char* key, ZqFxBehaviour& b, std::vector<DelayObjStruct> ZqFxBehaviour::*list,
                TemplateLinks& links) {
    auto* v = field(e, key);
    if (!v) return;
    if (!v->is_array()) throw Bad(std::string(key) + " is not a list");
    (b.*list).assign(v->size(), {});
    Ref<ZqFxBehaviour> target(b);
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json& d = (*v)[i];
        if (!d.is_object() || !d.contains("obj") || !d["obj"].is_string())
            throw Bad(std::string(key) + " entries are {\"obj\": <node path>, \"delay\": seconds}");
        // The delay is stored now and obj only when the link runs; until then the entry has its
        // delay but no object.
        readFloat(d, "delay", (b.*list)[i].delay);
        links.node(key, d["obj"].get<std::string>(), [target, list, i](GameObject& node) {
            if (ZqFxBehaviour* t = target.get()) (t->*list)[i].obj = Ref<GameObject>(node);
        });
    }
}

} // namespace

void registerFxContent(content::TemplateComponentReaders& readers) {
    readers.add("ZqFxBehaviour", [](GameObject& go, const json& e, TemplateLinks& links) {
        auto& b = ensure<ZqFxBehaviour>(go);
        readFloat(e, "TotalDelay", b.TotalDelay);
        readDelays(e, "listNeedDelayPaticleSystem", b, &ZqFxBehaviour::listNeedDelayPaticleSystem, links);
        readDelays(e, "listNeedDelayObj", b, &ZqFxBehaviour::listNeedDelayObj, links);
        readRefList(e, "listParticleSystem", b, &ZqFxBehaviour::listParticleSystem, links, "ParticleSystem");
        readRefList(e, "listAnimator", b, &ZqFxBehaviour::listAnimator, links, "Animator");
        readRefList(e, "listRenderer", b, &ZqFxBehaviour::listRenderer, links, "renderer");
        readRefList(e, "listFxRotate", b, &ZqFxBehaviour::listFxRotate, links, "ZqFxRotate");
    });
    readers.add("ZqFxRotate", [](GameObject& go, const json& e) {
        auto& r = ensure<ZqFxRotate>(go);
        if (auto* v = field(e, "rotate")) {
            // Anything but exactly three elements is refused, and all three are converted before
            // rotate is assigned, so a bad number leaves the old value whole.
            if (!v->is_array() || v->size() != 3) throw Bad("rotate is not [x, y, z]");
            r.rotate = {number((*v)[0], "rotate"), number((*v)[1], "rotate"), number((*v)[2], "rotate")};
        }
    });
    readers.add("ZqSceneFxBehaviour", [](GameObject& go, const json& e) {
        auto& s = ensure<ZqSceneFxBehaviour>(go);
        readBool(e, "isLoop", s.isLoop);
        readFloat(e, "interval", s.interval);
    });
    registerPathFxContent(readers);
}

} // namespace zq
