/*
 * Registers a reader that fills an OmbrelMeta from a template's JSON entry. Plain values are
 * checked and stored at once, while node paths are handed to the TemplateLinks and become object
 * references when those are resolved. Malformed values raise std::runtime_error.
 */
#include "core/ombrel/ombrel_meta_reader.h"

#include "core/ombrel/ombrel_meta.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace zq {

void OmbrelMetaReader::registerInto(content::TemplateComponentReaders& readers) {
    using Linking = content::TemplateComponentReaders::LinkingReader;
    readers.add(
        "OmbrelMeta", Linking([](GameObject& go, const nlohmann::json& e, content::TemplateLinks& links) {
            // An existing component is reused, so a second read updates it, and fields left out of
            // the entry keep their values.
            auto* meta = go.getComponent<OmbrelMeta>();
            if (!meta) meta = &go.addComponent<OmbrelMeta>();
            if (auto it = e.find("hash"); it != e.end()) {
                // The type test comes first, so -1 and 1.5 are refused before get. 4294967295
                // passes; 4294967296 exceeds 0xFFFFFFFF and throws.
                if (!it->is_number_unsigned() || it->get<unsigned long long>() > 0xFFFFFFFFull)
                    throw std::runtime_error("hash is not an unsigned 32-bit number");
                meta->hash = static_cast<std::uint32_t>(it->get<unsigned long long>());
            }
            if (auto it = e.find("userData"); it != e.end()) {
                if (!it->is_array()) throw std::runtime_error("userData is not a list");
                // Filled aside and moved in after the loop, so a bad entry leaves the component's
                // userData as it was. An empty list still makes userData present, with no entries.
                std::vector<OmbrelMetaUserData> data;
                for (auto& d : *it) {
                    if (!d.is_object() || !d.contains("key") || !d["key"].is_string() ||
                        !d.contains("value") || !d["value"].is_string())
                        throw std::runtime_error("userData entry is not {\"key\": text, \"value\": text}");
                    data.push_back({d["key"].get<std::string>(), d["value"].get<std::string>()});
                }
                meta->userData = std::move(data);
            }
            // Node paths inside the same template; resolved once the tree is whole.
            auto nodeRef = [&links](const char* field, const nlohmann::json& v, Ref<GameObject>& out) {
                // A null clears the reference at once and records no link.
                if (v.is_null()) return out.reset();
                if (!v.is_string()) throw std::runtime_error(std::string(field) + " is not a node path");
                // The callback keeps a reference to a field inside the component, so that field
                // must stay where it is until the links are resolved.
                links.node(field, v.get<std::string>(),
                           [&out](GameObject& node) { out = Ref<GameObject>(node); });
            };
            if (auto it = e.find("root"); it != e.end()) nodeRef("root", *it, meta->root);
            if (auto it = e.find("eidToObjects"); it != e.end()) {
                if (!it->is_array()) throw std::runtime_error("eidToObjects is not a list");
                // Sized first: the resolution keeps references to the entries.
                meta->eidToObjects.assign(it->size(), {});
                for (std::size_t i = 0; i < it->size(); ++i) {
                    const auto& d = (*it)[i];
                    // The order matters: contains guards the lookup, and the type test guards get.
                    if (!d.is_object() || !d.contains("eid") || !d["eid"].is_number_unsigned() ||
                        d["eid"].get<unsigned long long>() > 0xFFFFFFFFull || !d.contains("gameObject"))
                        throw std::runtime_error("eidToObjects entry is not {\"eid\": unsigned 32-bit "
                                                 "number, \"gameObject\": path}");
                    meta->eidToObjects[i].eid =
                        static_cast<std::uint32_t>(d["eid"].get<unsigned long long>());
                    // The entries share one field name, so a path that fails to resolve is
                    // reported under eidToObjects without its index.
                    nodeRef("eidToObjects", d["gameObject"], meta->eidToObjects[i].gameObject);
                }
            }
        }));
}

void registerOmbrelContent(content::TemplateComponentReaders& readers) {
    OmbrelMetaReader::registerInto(readers);
}

} // namespace zq
