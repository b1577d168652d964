/*
 * Checks shaders and materials made from JSON, and the material slots of a renderer. A shader text
 * declares properties with defaults; a material reads those until it has values of its own, and
 * finds its shader by name among the registered ones. Bad content yields a null pointer and a
 * message in the caller's error string, and the tests compare those messages word for word. Most
 * tests use one shared shader text; the slot test needs no shader at all.
 */
#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"
#include "platform/render/tests/render_fixture.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using test::RenderFixture;

// Leaves some things for the reader to fill in: _MainTex has no default and _Tint gives three
// channels instead of four.
constexpr const char* kBlurShader = R"({
  "name": "ZqFw/Test/Blur", "renderQueue": 3000, "lod": 200,
  "passes": ["Grainy", "Kawase"],
  "properties": [
    {"name": "_MainTex", "type": "Texture"},
    {"name": "_Offset", "type": "Float", "default": 1.5},
    {"name": "_Iteration", "type": "Int", "default": 2},
    {"name": "_Amount", "type": "Range", "default": 0.25, "range": [0, 1]},
    {"name": "_Tint", "type": "Color", "default": [1, 0.5, 0]},
    {"name": "_offsets", "type": "Vector", "default": [0, 1, 0, 0]}
  ]})";

struct ShaderMaterialTest : RenderFixture {};

TEST_F(ShaderMaterialTest, AMaterialReadsItsShadersDefaultsUntilSet) {
    std::string error;
    auto shader = Shader::FromJson(kBlurShader, error);
    ASSERT_TRUE(shader) << error;
    EXPECT_EQ(shader->passCount(), 2);
    // A pass index is its place in the "passes" list, counted from 0; an unknown name gives -1.
    EXPECT_EQ(shader->FindPass("Kawase"), 1);
    EXPECT_EQ(shader->FindPass("Gaussian"), -1);
    // A texture property with no default in the text falls back to "white".
    EXPECT_EQ(shader->FindProperty("_MainTex")->defaultTexture, "white");
    EXPECT_EQ(shader->FindProperty("_Amount")->range, (Vector2{0, 1}));

    Material m(shader);
    EXPECT_FLOAT_EQ(m.GetFloat("_Offset"), 1.5f);
    EXPECT_EQ(m.GetInt("_Iteration"), 2);
    EXPECT_EQ(m.GetColor("_Tint"), (Color{1, 0.5f, 0, 1})) << "three channels make an opaque colour";
    EXPECT_EQ(m.GetVector("_offsets"), (Vector4{0, 1, 0, 0}));
    // Reading an undeclared property is allowed and gives 0; HasProperty is the way to tell it
    // from a declared one.
    EXPECT_FLOAT_EQ(m.GetFloat("_Undeclared"), 0);
    EXPECT_TRUE(m.HasProperty("_Offset"));
    EXPECT_FALSE(m.HasProperty("_Undeclared"));
    m.SetFloat("_Offset", 0.25f);
    m.SetVector("_offsets", {2, 0, 0, 0});
    EXPECT_FLOAT_EQ(m.GetFloat("_Offset"), 0.25f);
    EXPECT_EQ(m.GetVector("_offsets"), (Vector4{2, 0, 0, 0}));
    // Setting a value changed only m; the default stays with the shader that both materials share.
    EXPECT_FLOAT_EQ(Material(shader).GetFloat("_Offset"), 1.5f) << "another material keeps the default";

    EXPECT_EQ(m.renderQueue(), 3000) << "-1 is the shader's queue";
    m.setRenderQueue(2600);
    EXPECT_EQ(m.renderQueue(), 2600);
    // Setting -1 drops the override of 2600, and the shader's 3000 shows through again.
    m.setRenderQueue(-1);
    EXPECT_EQ(m.renderQueue(), 3000);
    EXPECT_EQ(Material().renderQueue(), 2000) << "without a shader";

    m.EnableKeyword("_ENABLE_FOG");
    EXPECT_TRUE(m.IsKeywordEnabled("_ENABLE_FOG"));
    m.DisableKeyword("_ENABLE_FOG");
    EXPECT_FALSE(m.IsKeywordEnabled("_ENABLE_FOG"));
}

TEST_F(ShaderMaterialTest, LevelOfDetailDecidesWhetherAShaderIsSupported) {
    std::string error;
    auto shader = Shader::FromJson(kBlurShader, error);
    EXPECT_TRUE(shader->isSupported());
    // The shader's lod is 200. A limit of 100 is below it and rules the shader out, while a limit
    // equal to it still lets it in.
    Shader::setGlobalMaximumLOD(100);
    EXPECT_FALSE(shader->isSupported());
    Shader::setGlobalMaximumLOD(200);
    EXPECT_TRUE(shader->isSupported());
}

TEST_F(ShaderMaterialTest, ShadersAreFoundByNameWhileSomethingHoldsThem) {
    std::string error;
    auto shader = Shader::FromJson(kBlurShader, error);
    // Parsing a shader does not make it findable; Register does.
    EXPECT_EQ(Shader::Find("ZqFw/Test/Blur"), nullptr);
    Shader::Register(shader);
    EXPECT_EQ(Shader::Find("ZqFw/Test/Blur"), shader);

    auto tex = std::make_shared<RenderTexture>();
    tex->name = "noise";
    // Turns an address into a texture, or returns null and puts the reason in "why".
    auto resolve = [&](const std::string& address, std::string& why) -> std::shared_ptr<Texture> {
        if (address == "Texture/noise") return tex;
        why = "no texture at " + address;
        return nullptr;
    };
    // Its queue of 2450 wins over the shader's 3000. _NoiseTex is not among the shader's
    // properties, yet the texture is kept and can be read back.
    auto m = Material::FromJson(R"({"shader": "ZqFw/Test/Blur", "renderQueue": 2450, "keywords": ["_UI_CLIP"],
        "floats": {"_Offset": 3}, "vectors": {"_offsets": [1, 2, 3]}, "colors": {"_Tint": [0, 0, 1]},
        "textures": {"_NoiseTex": "Texture/noise"}, "texts": {"note": "x"}})",
                                resolve, error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->shader, shader);
    EXPECT_EQ(m->renderQueue(), 2450);
    EXPECT_TRUE(m->IsKeywordEnabled("_UI_CLIP"));
    EXPECT_FLOAT_EQ(m->GetFloat("_Offset"), 3);
    // A missing fourth number becomes 0 in a vector, whereas in the colour below it becomes an
    // alpha of 1.
    EXPECT_EQ(m->GetVector("_offsets"), (Vector4{1, 2, 3, 0}));
    EXPECT_EQ(m->GetColor("_Tint"), (Color{0, 0, 1, 1}));
    EXPECT_EQ(m->GetTexture("_NoiseTex"), tex);
    EXPECT_EQ(m->texts.at("note"), "x");

    // A shader name that is not registered is no error: the material is made and remembers the
    // name.
    auto unknown = Material::FromJson(R"({"shader": "UI/Gray"})", resolve, error);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->shaderName(), "UI/Gray") << "a shader known by name only";
    EXPECT_FALSE(unknown->HasProperty("_GrayOffset"));

    // The test and the material each hold the shader, so both must let go before it disappears.
    // Registering it does not keep it alive.
    shader.reset();
    m.reset();
    EXPECT_EQ(Shader::Find("ZqFw/Test/Blur"), nullptr) << "gone with its last holder";
}

TEST_F(ShaderMaterialTest, ContentThatMakesNoShaderOrMaterialSaysWhy) {
    struct Case {
        const char* text;
        const char* why;
    };
    // Each text breaks a single rule, and the whole message is compared, so changing the wording
    // means changing this table.
    const Case shaders[] = {
        {"[]", "shader is not a JSON object"},
        {R"({"passes": ["a"]})", "shader without a name"},
        {R"({"name": "s", "passes": []})", "passes is not a list of names"},
        {R"({"name": "s", "properties": [{"name": "_A", "type": "Curve"}]})",
         "unknown property type \"Curve\""},
        {R"({"name": "s", "properties": [{"name": "_A"}, {"name": "_A"}]})", "property _A declared twice"},
        {R"({"name": "s", "properties": [{"name": "_C", "type": "Color", "default": 1}]})",
         "_C (Color) default is not a list of 2 to 4 numbers"},
        {R"({"name": "s", "renderQueue": 1.5})", "renderQueue is not a whole number"},
    };
    for (auto& c : shaders) {
        // A fresh string for each case, so a message left by an earlier one cannot make a later
        // one pass.
        std::string error;
        EXPECT_EQ(Shader::FromJson(c.text, error), nullptr) << c.text;
        EXPECT_EQ(error, c.why) << c.text;
    }
    const Case materials[] = {
        {R"({"floats": {"_A": "x"}})", "floats._A is not a number"},
        {R"({"vectors": {"_V": [1]}})", "vectors._V is not a list of 3 or 4 numbers"},
        {R"({"keywords": "FOG"})", "keywords is not a list"},
        {R"({"textures": {"_T": "Texture/none"}})", "textures._T: no texture Texture/none"},
    };
    for (auto& c : materials) {
        std::string error;
        // No resolver is given here, so a texture address counts as not found, which the last case
        // relies on.
        EXPECT_EQ(Material::FromJson(c.text, nullptr, error), nullptr) << c.text;
        EXPECT_EQ(error, c.why) << c.text;
    }
}

TEST(RendererMaterials, SlotsBeginWithTheSharedMaterialAndCopiesKeepThem) {
    Engine engine;
    auto a = std::make_shared<Material>(), b = std::make_shared<Material>();
    auto& r = GameObject::create("body").addComponent<MeshRenderer>();
    EXPECT_TRUE(r.sharedMaterials().empty());
    r.sharedMaterial = a;
    // A renderer given only sharedMaterial reports it as a list of one slot.
    EXPECT_EQ(r.sharedMaterials(), (std::vector<std::shared_ptr<Material>>{a}));
    // The first entry also becomes sharedMaterial. The null in the middle is kept as a slot, so
    // the positions of the others do not shift.
    r.setSharedMaterials({b, nullptr, a});
    EXPECT_EQ(r.sharedMaterial, b);
    EXPECT_EQ(r.sharedMaterials(), (std::vector<std::shared_ptr<Material>>{b, nullptr, a}));
    GameObject& copy = instantiate(r.gameObject());
    EXPECT_EQ(copy.getComponent<MeshRenderer>()->sharedMaterials().size(), 3u);
    // An empty list clears sharedMaterial too, so the single material and the list keep agreeing.
    r.setSharedMaterials({});
    EXPECT_EQ(r.sharedMaterial, nullptr);
    EXPECT_TRUE(r.sharedMaterials().empty());
}

} // namespace
} // namespace zq
