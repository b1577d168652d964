#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"
#include "platform/render/texture_2d.h"
#include "render/features/fog_of_war.h"
#include "ui/texture_library.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zq::testing_fog {

// Land areas for tests: the map cut into a 4 x 4 grid of cells, each area
// one cell (column, row from the top of the shape image), so a mask texel at
// a cell's centre tells whether that area is open.
struct Cell {
    int id;
    int col;
    int row;
};
inline const std::vector<Cell>& cells() {
    static const std::vector<Cell> c{{2, 2, 0}, {3, 0, 0}, {7, 1, 0}, {18, 0, 3}, {19, 1, 3}, {20, 2, 3}, {21, 3, 3}};
    return c;
}

inline std::shared_ptr<Texture2D> shape(const std::string& name, int col, int row) {
    auto t = std::make_shared<Texture2D>();
    t->name = name;
    t->width = t->height = 4;
    t->pixels.assign(4 * 4 * 4, 0);
    t->pixels[static_cast<std::size_t>(row * 4 + col) * 4] = 255;
    return t;
}

inline std::shared_ptr<TextureLibrary> library() {
    auto lib = std::make_shared<TextureLibrary>();
    lib->name = "LandAreas";
    for (const Cell& c : cells()) lib->textures.push_back(shape(std::to_string(c.id), c.col, c.row));
    return lib;
}

// The mask shader with its passes; Shader::Find sees it while it is held.
inline std::shared_ptr<Shader> maskShader() {
    auto s = std::make_shared<Shader>();
    s->name = FogOfWar::Constants::ShaderName;
    s->passes = {"Fog", "Paint", "Reset"};
    Shader::Register(s);
    return s;
}

// The mask's value at the centre of an area's cell.
inline int maskAt(const FogOfWar& fog, int id) {
    for (const Cell& c : cells())
        if (c.id == id) return fog.m_MaskRT->texel(c.col * 64 + 32, (3 - c.row) * 64 + 32);
    return -1;
}

// The ids whose cells are open, in the cells' order.
inline std::vector<int> open(const FogOfWar& fog) {
    std::vector<int> ids;
    for (const Cell& c : cells())
        if (maskAt(fog, c.id) == 255) ids.push_back(c.id);
    return ids;
}

// A land object with the fog set up before it is enabled, as the scene has it.
inline FogOfWar& land(std::shared_ptr<TextureLibrary> lib, Vector3 position = {128, 0, 128}) {
    GameObject& g = GameObject::create("land");
    g.setActive(false);
    g.transform().setPosition(position);
    auto& fog = g.addComponent<FogOfWar>();
    fog.m_TextureLibrary = std::move(lib);
    g.setActive(true);
    return fog;
}

} // namespace zq::testing_fog
