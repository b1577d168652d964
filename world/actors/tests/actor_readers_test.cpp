/*
 * Decodes actor templates from JSON text and checks what the component readers made of them. Names
 * in the text must resolve to components on the template's child objects, plain values must reach
 * their fields, and malformed component data must fail the whole load. The fixture registers the
 * render and actor readers with the shared reader registry before the test body runs, and its load
 * helper sends text through the asset decoder that uses them.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/content/asset_decoder.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/templates/render_component_readers.h"
#include "world/actors/actor_component_readers.h"
#include "world/actors/zq_actor_behaviour.h"
#include "world/actors/zq_actor_sh.h"
#include "world/actors/zq_simple_actor_behaviour.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// Members are built before the constructor body runs, so the engine exists when the singletons are
// reset. Registration follows the reset, so the reset cannot drop the readers again.
struct ActorReaders : ::testing::Test {
    Engine engine;
    LogCapture log;
    ActorReaders() {
        resetSingletons();
        registerRenderContent(content::TemplateComponentReaders::Instance());
        registerActorsContent(content::TemplateComponentReaders::Instance());
    }
    // The body runs before the members are destroyed, so the reset happens while the engine and
    // log still exist.
    ~ActorReaders() override { resetSingletons(); }
    // Gives a null pointer when the text is rejected; error then carries the decoder's message.
    std::shared_ptr<ObjectTemplate> load(const std::string& text, std::string& error) {
        return exactAs<ObjectTemplate>(
            content::AssetDecoder::decode(AssetKind::ObjectTemplate, text, nullptr, ImageCaps{}, error));
    }
};

TEST_F(ActorReaders, AnActorTemplateNamesItsRenderersLightAndTools) {
    std::string error;
    auto t = load(R"({"name": "hero_knight", "components": [
        {"type": "ZqActorBehaviour", "listRenderer": ["body", "sword"], "light": "hero_light", "autoInit": false},
        {"type": "ZqActorSH", "shIntensity": 2, "rimBackPos": [1, 0, 0, 0]},
        {"type": "ZqSimpleActorBehaviour"}],
      "children": [
        {"name": "body", "components": [{"type": "MeshRenderer"}]},
        {"name": "sword", "components": [{"type": "MeshRenderer"}]},
        {"name": "hero_light", "components": [{"type": "Light"}]}]})",
                  error);
    ASSERT_TRUE(t) << error;
    const GameObject& root = *t->root;
    auto* b = root.getComponent<ZqActorBehaviour>();
    ASSERT_TRUE(b);
    ASSERT_EQ(b->listRenderer.size(), 2u);
    // The list keeps the order of the JSON, so index 1 is "sword". Comparing addresses proves the
    // reference is the child's own component, not a copy.
    EXPECT_EQ(b->listRenderer[1].get(), root.transform().find("sword")->gameObject().getComponent<MeshRenderer>());
    EXPECT_EQ(b->light.get(), root.transform().find("hero_light")->gameObject().getComponent<Light>());
    EXPECT_FLOAT_EQ(root.getComponent<ZqActorSH>()->shIntensity, 2);
    EXPECT_NE(root.getComponent<ZqSimpleActorBehaviour>(), nullptr);
    // Each text has one fault: a string where a list belongs, an empty renderer name, and a vector
    // of one number instead of four.
    for (const char* bad : {R"({"type": "ZqActorBehaviour", "listRenderer": "body"})",
                            R"({"type": "ZqActorBehaviour", "listRenderer": [""]})",
                            R"({"type": "ZqActorSH", "rimBackPos": [1]})"}) {
        EXPECT_FALSE(load(std::string(R"({"name": "T", "components": [)") + bad + "]}", error)) << bad;
    }
}

} // namespace
} // namespace zq
