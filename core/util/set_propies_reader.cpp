/*
 * Fills a SetPropies component from a JSON template entry. The registered callback writes only the
 * keys it finds and throws on a malformed one.
 */
#include "core/util/set_propies_reader.h"

#include "core/util/set_propies.h"
#include "platform/engine/game_object.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

namespace zq {

namespace {

// Tests the number as a double before narrowing it; what names the field in the error.
float finite(const nlohmann::json& v, const std::string& what) {
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        throw std::runtime_error(what + " is not a finite number");
    return static_cast<float>(v.get<double>());
}

} // namespace

void SetPropiesReader::registerInto(content::TemplateComponentReaders& readers) {
    readers.add("SetPropies", [](GameObject& go, const nlohmann::json& e) {
        // An existing component is reused, so a second entry overwrites its fields.
        auto* p = go.getComponent<SetPropies>();
        if (!p) p = &go.addComponent<SetPropies>();
        if (auto it = e.find("m_color"); it != e.end()) {
            if (!it->is_array() || (it->size() != 3 && it->size() != 4))
                throw std::runtime_error("m_color is not [r, g, b, a]");
            const auto& c = *it;
            // All the parts are checked before m_color is assigned. Three numbers give alpha 1, so
            // [0, 0, 1] becomes {0, 0, 1, 1}.
            p->m_color = {finite(c[0], "m_color"), finite(c[1], "m_color"), finite(c[2], "m_color"),
                          c.size() == 4 ? finite(c[3], "m_color") : 1.0f};
        }
        if (auto it = e.find("m_speed"); it != e.end()) p->m_speed = finite(*it, "m_speed");
        if (auto it = e.find("m_EffSpeed"); it != e.end()) p->m_EffSpeed = finite(*it, "m_EffSpeed");
    });
}

void registerUtilContent(content::TemplateComponentReaders& readers) {
    SetPropiesReader::registerInto(readers);
}

} // namespace zq
