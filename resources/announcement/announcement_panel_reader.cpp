/*
 * Fills the window component's references from one template entry. Registration hands the reader
 * table a callback; for each entry it finds or adds the component on the node, then passes every
 * field through one of two helpers. The helpers only check the JSON and hand a node path to the
 * links object together with a small closure, and that closure sets the reference once it is given
 * the node. Wrong JSON types and missing components are reported as exceptions that name the
 * field.
 */
#include "resources/announcement/announcement_panel_reader.h"

#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "resources/announcement/announcement_panel.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace zq {

namespace {

// An absent key leaves the reference as it stands, while an explicit null clears it. Anything else
// has to be a string.
template <class T>
void componentRef(content::TemplateLinks& links, const nlohmann::json& e, const char* field, Ref<T>& out,
                  const char* kind) {
    auto it = e.find(field);
    if (it == e.end()) return;
    if (it->is_null()) return out.reset();
    if (!it->is_string()) throw std::runtime_error(std::string(field) + " is not a node path");
    // The closure holds the component's own field by reference and the literals by pointer, and
    // nothing from e or the iterator, so it does not depend on this call's locals.
    links.node(field, it->get<std::string>(), [&out, field, kind](GameObject& node) {
        T* c = node.getComponent<T>();
        if (!c)
            throw std::runtime_error(std::string(field) + ": node \"" + node.name() + "\" has no " + kind);
        out = Ref<T>(*c);
    });
}

// Needs no kind and no check on the node, because the transform comes straight from the node
// itself.
void transformRef(content::TemplateLinks& links, const nlohmann::json& e, const char* field,
                  Ref<Transform>& out) {
    auto it = e.find(field);
    if (it == e.end()) return;
    if (it->is_null()) return out.reset();
    if (!it->is_string()) throw std::runtime_error(std::string(field) + " is not a node path");
    links.node(field, it->get<std::string>(),
               [&out](GameObject& node) { out = Ref<Transform>(node.transform()); });
}

} // namespace

void AnnouncementPanelReader::registerInto(content::TemplateComponentReaders& readers) {
    using Linking = content::TemplateComponentReaders::LinkingReader;
    readers.add("AnnouncementPanel",
                Linking([](GameObject& go, const nlohmann::json& e, content::TemplateLinks& links) {
                    auto* p = go.getComponent<AnnouncementPanel>();
                    // A component already on the node is reused, so a node never gets a second
                    // window here.
                    if (!p) p = &go.addComponent<AnnouncementPanel>();
                    componentRef(links, e, "TextTitle", p->TextTitle, "Text");
                    componentRef(links, e, "TextPopUp", p->TextPopUp, "Text");
                    componentRef(links, e, "TextDescription", p->TextDescription, "Text");
                    componentRef(links, e, "CloseBtn", p->CloseBtn, "Button");
                    componentRef(links, e, "PopUpBtn", p->PopUpBtn, "Button");
                    // Holds addresses of the component's fields, so the loop below writes into the
                    // component and not into copies.
                    const std::pair<const char*, Ref<Transform>*> transforms[] = {
                        {"TipsGroup", &p->TipsGroup},
                        {"PopUpIcon", &p->PopUpIcon},
                        {"IconArrow", &p->IconArrow},
                        {"TypeGroupRoot", &p->TypeGroupRoot},
                        {"TypeContentRoot", &p->TypeContentRoot},
                        {"SubScrollViewRoot", &p->SubScrollViewRoot},
                        {"SubContentRoot", &p->SubContentRoot},
                        {"ItemType", &p->ItemType},
                        {"ItemSubTitle", &p->ItemSubTitle},
                        {"ItemSubContent", &p->ItemSubContent},
                        {"ItemTextSubContent", &p->ItemTextSubContent},
                    };
                    for (const auto& [field, ref] : transforms) transformRef(links, e, field, *ref);
                }));
}

void registerAnnouncementContent(content::TemplateComponentReaders& readers) {
    AnnouncementPanelReader::registerInto(readers);
}

} // namespace zq
