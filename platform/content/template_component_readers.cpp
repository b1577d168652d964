#include "platform/content/template_component_readers.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace zq::content {

void TemplateComponentReaders::add(const std::string& type, Reader reader) {
    readers_[type] = std::move(reader);
}

bool TemplateComponentReaders::has(const std::string& type) const { return readers_.count(type) != 0; }

bool TemplateComponentReaders::read(GameObject& object, const nlohmann::json& entry,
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
        it->second(object, entry);
    } catch (const std::exception& e) {
        error = t->get<std::string>() + ": " + e.what();
        return false;
    }
    return true;
}

} // namespace zq::content
