#pragma once
#include "core/common/zq_singleton.h"
#include "platform/engine/game_object.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <string>

namespace zq::content {

// The readers that turn a template node's "components" entries into
// components with their initial values. The content system knows no
// component kind itself: each toolkit registers readers for its own types,
// so window templates are content. An entry whose type has no reader, or a
// reader that refuses its entry, fails the whole template with the reason.
class TemplateComponentReaders : public ZqSingleton<TemplateComponentReaders> {
public:
    // Adds the entry's component to the object (or fills one the object
    // already has); throws std::runtime_error for values it cannot take.
    using Reader = std::function<void(GameObject& object, const nlohmann::json& entry)>;

    void add(const std::string& type, Reader reader);
    bool has(const std::string& type) const;
    // Reads one entry ({"type": "...", ...}); false with the reason in error.
    bool read(GameObject& object, const nlohmann::json& entry, std::string& error) const;

private:
    std::map<std::string, Reader, std::less<>> readers_;
};

} // namespace zq::content
