#include "core/ombrel/ombrel_meta_reader.h"

#include "core/ombrel/ombrel_meta.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace zq {

void OmbrelMetaReader::registerInto(content::TemplateComponentReaders& readers) {
    readers.add("OmbrelMeta", [](GameObject& go, const nlohmann::json& e) {
        auto* meta = go.getComponent<OmbrelMeta>();
        if (!meta) meta = &go.addComponent<OmbrelMeta>();
        if (auto it = e.find("hash"); it != e.end()) {
            if (!it->is_number_unsigned() || it->get<unsigned long long>() > 0xFFFFFFFFull)
                throw std::runtime_error("hash is not an unsigned 32-bit number");
            meta->hash = static_cast<std::uint32_t>(it->get<unsigned long long>());
        }
        if (auto it = e.find("userData"); it != e.end()) {
            if (!it->is_array()) throw std::runtime_error("userData is not a list");
            std::vector<OmbrelMetaUserData> data;
            for (auto& d : *it) {
                if (!d.is_object() || !d.contains("key") || !d["key"].is_string() || !d.contains("value") ||
                    !d["value"].is_string())
                    throw std::runtime_error("userData entry is not {\"key\": text, \"value\": text}");
                data.push_back({d["key"].get<std::string>(), d["value"].get<std::string>()});
            }
            meta->userData = std::move(data);
        }
    });
}

} // namespace zq
