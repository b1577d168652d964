#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

// Reading template sources as JSON for the pin-pull bake steps.
namespace zq::app::template_json {

using json = nlohmann::ordered_json;

// The node's component of that type, or null.
inline json* component(json& node, std::string_view type) {
    auto it = node.find("components");
    if (it == node.end() || !it->is_array()) return nullptr;
    for (json& c : *it)
        if (c.is_object() && c.value("type", "") == type) return &c;
    return nullptr;
}

inline const json* component(const json& node, std::string_view type) {
    return component(const_cast<json&>(node), type);
}

// A field left unset (absent or null).
inline bool empty(const json& c, const char* key) {
    auto it = c.find(key);
    return it == c.end() || it->is_null();
}

inline std::string nameOf(const json& node) {
    return node.is_object() ? node.value("name", "GameObject") : "GameObject";
}

// The node a path names, as template links find it (the first child of each name).
inline const json* find(const json& root, std::string_view path) {
    const json* at = &root;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        const json* next = nullptr;
        if (auto it = at->find("children"); it != at->end() && it->is_array())
            for (const json& c : *it)
                if (nameOf(c) == step) {
                    next = &c;
                    break;
                }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

} // namespace zq::app::template_json
