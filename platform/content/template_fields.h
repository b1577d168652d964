#pragma once
// Helpers of the template component readers (docs/CONTENT.md, "Template
// components"): fields of an entry read into a component's values, each with
// the shape the format gives it, a wrong shape failing the template with the
// field's name.
#include "platform/content/data_asset.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/color.h"
#include "platform/engine/math.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace zq::content::fields {

using nlohmann::json;

// A field the reader cannot take; the template fails with its text.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline const json* field(const json& e, const char* key) {
    auto it = e.find(key);
    return it == e.end() ? nullptr : &*it;
}

inline float number(const json& v, const char* key) {
    if (!v.is_number()) throw Bad(std::string(key) + " is not a number");
    double d = v.get<double>();
    if (!std::isfinite(d)) throw Bad(std::string(key) + " is not finite");
    return static_cast<float>(d);
}

inline void readFloat(const json& e, const char* key, float& out) {
    if (auto* v = field(e, key)) out = number(*v, key);
}

inline void readBool(const json& e, const char* key, bool& out) {
    if (auto* v = field(e, key)) {
        if (!v->is_boolean()) throw Bad(std::string(key) + " is not true or false");
        out = v->get<bool>();
    }
}

inline void readInt(const json& e, const char* key, int& out) {
    if (auto* v = field(e, key)) {
        if (!v->is_number_integer()) throw Bad(std::string(key) + " is not a whole number");
        auto i = v->get<long long>();
        if (i < INT32_MIN || i > INT32_MAX) throw Bad(std::string(key) + " is out of range");
        out = static_cast<int>(i);
    }
}

inline void readString(const json& e, const char* key, std::string& out) {
    if (auto* v = field(e, key)) {
        if (!v->is_string()) throw Bad(std::string(key) + " is not a text");
        out = v->get<std::string>();
    }
}

inline void readVector2(const json& e, const char* key, Vector2& out) {
    if (auto* v = field(e, key)) {
        if (!v->is_array() || v->size() != 2) throw Bad(std::string(key) + " is not [x, y]");
        out = {number((*v)[0], key), number((*v)[1], key)};
    }
}

inline void readVector3(const json& e, const char* key, Vector3& out) {
    if (auto* v = field(e, key)) {
        if (!v->is_array() || v->size() != 3) throw Bad(std::string(key) + " is not [x, y, z]");
        out = {number((*v)[0], key), number((*v)[1], key), number((*v)[2], key)};
    }
}

inline Vector4 vector4(const json& v, const char* key) {
    if (!v.is_array() || v.size() != 4) throw Bad(std::string(key) + " is not [x, y, z, w]");
    return {number(v[0], key), number(v[1], key), number(v[2], key), number(v[3], key)};
}

inline void readVector4(const json& e, const char* key, Vector4& out) {
    if (auto* v = field(e, key)) out = vector4(*v, key);
}

inline void readColor(const json& e, const char* key, Color& out) {
    if (auto* v = field(e, key)) {
        if (!v->is_array() || (v->size() != 3 && v->size() != 4))
            throw Bad(std::string(key) + " is not [r, g, b, a]");
        out = {number((*v)[0], key), number((*v)[1], key), number((*v)[2], key),
               v->size() == 4 ? number((*v)[3], key) : 1.0f};
    }
}

// An enumeration by one of its names (or its number), from a table of
// (name, value) pairs.
template <class E, class Names>
void readEnumFrom(const json& e, const char* key, E& out, const Names& names) {
    auto* v = field(e, key);
    if (!v) return;
    if (v->is_string()) {
        for (auto& [n, value] : names)
            if (*v == n) {
                out = value;
                return;
            }
        throw Bad(std::string(key) + " has no value " + v->get<std::string>());
    }
    if (v->is_number_integer()) {
        auto i = v->get<long long>();
        for (auto& [n, value] : names)
            if (static_cast<long long>(value) == i) {
                out = value;
                return;
            }
    }
    throw Bad(std::string(key) + " is not one of its names");
}

template <class E>
void readEnum(const json& e, const char* key, E& out,
              std::initializer_list<std::pair<const char*, E>> names) {
    readEnumFrom(e, key, out, names);
}

// One component of each type per object: a second entry fills the first.
template <class T>
T& ensure(GameObject& go) {
    if (auto* c = go.getComponent<T>()) return *c;
    return go.addComponent<T>();
}

// A reference to another node of the template (docs/CONTENT.md, "References
// inside templates"): its path, or null for none. The component of type T on
// that node is taken once the whole tree is built.
template <class T>
void readRef(const json& e, const char* key, Ref<T>& out, TemplateLinks& links, const char* what) {
    auto* v = field(e, key);
    if (!v) return;
    if (v->is_null()) {
        out.reset();
        return;
    }
    if (!v->is_string()) throw Bad(std::string(key) + " is not a node path");
    links.node(key, v->get<std::string>(), [&out, what](GameObject& node) {
        T* target;
        if constexpr (std::is_same_v<T, GameObject>) target = &node;
        else target = node.getComponent<T>();
        if (!target) throw Bad("node \"" + node.name() + "\" has no " + what);
        out = Ref<T>(target);
    });
}

// An asset by content address (docs/CONTENT.md, "References inside
// templates"), or null for none: `take` gets it once the tree is whole (null
// at once for a null field) and refuses one of the wrong type by throwing.
inline void readAsset(const json& e, const char* key, AssetKind kind, TemplateLinks& links,
                      TemplateLinks::AssetBind take) {
    auto* v = field(e, key);
    if (!v) return;
    if (v->is_null()) {
        take(nullptr);
        return;
    }
    if (!v->is_string()) throw Bad(std::string(key) + " is not a content address");
    links.asset(key, v->get<std::string>(), kind, std::move(take));
}

// A data asset by content address, decoded into T (T::FromDataAsset) once the
// tree is whole: `take` gets the decoded value, or null for a null field. An
// asset of another kind, or one T refuses, fails the template naming the field.
template <class T, class Take>
void readDataAsset(const json& e, const char* key, TemplateLinks& links, Take take) {
    readAsset(e, key, DataAsset::Kind(), links, [key, take](std::shared_ptr<Asset> a) {
        if (!a) {
            take(nullptr);
            return;
        }
        auto data = std::dynamic_pointer_cast<DataAsset>(a);
        if (!data) throw Bad(std::string(key) + " is not a data asset");
        try {
            take(T::FromDataAsset(*data));
        } catch (const std::invalid_argument& bad) {
            throw Bad(std::string(key) + ": " + bad.what());
        }
    });
}

} // namespace zq::content::fields
