#pragma once
#include "platform/engine/engine.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zq {

// The names of the engine's 32 layers. The engine's own are named from the
// start; the package's "Settings/layers.json" (a list of up to 32 names, ""
// for an unnamed layer) names the project's, read when the names are first used.
class LayerNames {
public:
    explicit LayerNames(Engine& engine);
    static LayerNames& current() { return Engine::current().extension<LayerNames>(); }

    const std::string& name(int layer) const;
    void setName(int layer, std::string name);
    // The layer of that name; -1 when none has it.
    int layer(std::string_view name) const;
    // Reads the settings' list; throws std::invalid_argument for text that is not one.
    void applyJson(std::string_view text);

private:
    std::array<std::string, 32> names_;
};

// Layer numbers and masks by name, as the scripts and components use them.
struct LayerMask {
    static int NameToLayer(std::string_view name) { return LayerNames::current().layer(name); }
    static std::string LayerToName(int layer) { return LayerNames::current().name(layer); }
    // The bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
};

} // namespace zq
