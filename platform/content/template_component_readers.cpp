/*
 * Turns component entries into components through a registry keyed by type name, then connects
 * them to other nodes and assets in a second step. A reader runs on one object at a time and
 * records its references by path or address; resolve later looks each one up and hands the result
 * to the stored bind. Standard exceptions from readers and binds end here as a false result with a
 * text, so callers check the result instead of catching.
 */
#include "platform/content/template_component_readers.h"

#include "platform/engine/transform.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace zq::content {

void TemplateLinks::node(std::string field, std::string path, Bind bind) {
    pending_.push_back({std::move(field), std::move(path), std::move(bind), false, AssetKind::Any, nullptr});
}

void TemplateLinks::asset(std::string field, std::string address, AssetKind kind, AssetBind bind) {
    pending_.push_back({std::move(field), std::move(address), nullptr, true, kind, std::move(bind)});
}

GameObject* TemplateLinks::find(GameObject& root, std::string_view path) {
    if (path.empty()) return &root;
    Transform* t = root.transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

// Stops at the first failure; binds that ran before it are not undone.
bool TemplateLinks::resolve(GameObject& root, std::string& error, const AssetResolver& assets) {
    // By index, each entry moved out first: a bind may record more (a data
    // asset naming further assets), which then resolve in the same pass.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        // A bind that records more can make the vector reallocate, which would leave a reference
        // into it dangling while the bind still runs.
        Pending p = std::move(pending_[i]);
        if (p.isAsset) {
            // Stays as the reason when no resolver was given; a resolver can replace it with its
            // own.
            std::string why = "no content system to find it";
            std::shared_ptr<Asset> a = assets ? assets(p.path, p.kind, why) : nullptr;
            if (!a) {
                error = p.field + ": " + p.path + ": " + why;
                return false;
            }
            try {
                p.assetBind(std::move(a));
            } catch (const std::exception& e) {
                error = p.field + ": " + e.what();
                return false;
            }
            continue;
        }
        GameObject* target = find(root, p.path);
        if (!target) {
            error = p.field + " names no node \"" + p.path + "\"";
            return false;
        }
        try {
            p.bind(*target);
        } catch (const std::exception& e) {
            error = p.field + ": " + e.what();
            return false;
        }
    }
    pending_.clear();
    return true;
}

void TemplateComponentReaders::add(const std::string& type, Reader reader) {
    // Wrapped so that the map holds one signature; the links are ignored. Adding a type again
    // replaces its earlier reader.
    readers_[type] = [r = std::move(reader)](GameObject& o, const nlohmann::json& e, TemplateLinks&) {
        r(o, e);
    };
}

void TemplateComponentReaders::add(const std::string& type, LinkingReader reader) {
    readers_[type] = std::move(reader);
}

bool TemplateComponentReaders::has(const std::string& type) const { return readers_.count(type) != 0; }

bool TemplateComponentReaders::read(GameObject& object, const nlohmann::json& entry, TemplateLinks& links,
                                    std::string& error) const {
    if (!entry.is_object()) {
        error = "template component is not an object";
        return false;
    }
    auto t = entry.find("type");
    if (t == entry.end() || !t->is_string()) {
        error = "template component without a type";
        return false;
    }
    auto it = readers_.find(t->get<std::string>());
    if (it == readers_.end()) {
        error = "template component of unknown type: " + t->get<std::string>();
        return false;
    }
    try {
        it->second(object, entry, links);
    } catch (const std::exception& e) {
        // The type goes in front: a reader for "Label" that throws "size is not a number" gives
        // "Label: size is not a number".
        error = t->get<std::string>() + ": " + e.what();
        return false;
    }
    return true;
}

} // namespace zq::content
