#include "app/render_console.h"
#include "core/common/singleton_registry.h"
#include "platform/engine/engine.h"
#include "platform/render/frame_record.h"
#include "render/features/testing/fog_test_areas.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

RenderCommand command(RenderCommandKind kind, int count = 0) {
    RenderCommand c;
    c.kind = kind;
    c.count = count;
    return c;
}

PassRecord passOf(const char* name, std::vector<RenderCommand> commands) {
    PassRecord p;
    p.name = name;
    p.commands = std::move(commands);
    return p;
}

// A camera's line names its feature passes in order, with the instanced
// draws they made, and how many temporaries its passes kept; the renderer's
// own passes are left out.
TEST(RenderConsole, ACameraLineNamesItsFeaturePassesDrawsAndTemporaries) {
    using K = RenderCommandKind;
    struct Case {
        std::vector<PassRecord> passes;
        const char* line;
    };
    const Case cases[] = {
        {{passOf("DrawOpaqueObjects", {command(K::DrawRenderers)}),
          passOf("DrawInstance", {command(K::DrawMeshInstancedProcedural, 300), command(K::DrawMeshInstancedProcedural, 300),
                                  command(K::DrawMeshInstancedProcedural, 300), command(K::DrawMeshInstancedProcedural, 300)}),
          passOf("FogOfWar", {command(K::GetTemporaryRT), command(K::Blit), command(K::ReleaseTemporaryRT)}),
          passOf("PostProcessing", {command(K::PostProcess)})},
         "DrawInstance 4 draws, 1,200 instances; FogOfWar; pool 0"},
        {{passOf("Fur", {command(K::DrawMeshInstanced, 1)}), passOf("CloudShadow", {command(K::GetTemporaryRT)})},
         "Fur 1 draw, 1 instance; CloudShadow; pool 1"},
        {{passOf("DrawOpaqueObjects", {}), passOf("DrawTransparentObjects", {})}, "pool 0"},
    };
    for (const Case& c : cases) {
        CameraRecord camera;
        camera.camera = "Main Camera";
        camera.passes = c.passes;
        EXPECT_EQ(app::RenderConsole::cameraLine(camera), c.line);
    }
}

// The fog line reads the mask itself: an area is open once every texel of
// its shape is painted, and the selected area is named.
TEST(RenderConsole, TheFogLineListsTheAreasTheMaskHoldsAndTheSelection) {
    resetSingletons();
    {
        Engine engine;
        auto shader = testing_fog::maskShader();
        GameObject& land = GameObject::create("Land");
        auto& fog = land.addComponent<FogOfWar>();
        fog.m_TextureLibrary = testing_fog::library();
        fog.listDefaultClearedFogIndex = {18, 19};
        fog.onEnable();
        EXPECT_EQ(app::RenderConsole::fogLine(fog), "open 18 19");
        fog.ClearFog({3, 7});
        fog.SelectArea(7);
        EXPECT_EQ(app::RenderConsole::fogLine(fog), "open 3 7 18 19; select 7");
        fog.CancelSelectArea();
        fog.ResetFog({});
        EXPECT_EQ(app::RenderConsole::fogLine(fog), "open none");
        fog.m_TextureLibrary.reset();
        EXPECT_EQ(app::RenderConsole::fogLine(fog), "") << "nothing to tell without a library";
    }
    resetSingletons();
}

} // namespace
} // namespace zq
