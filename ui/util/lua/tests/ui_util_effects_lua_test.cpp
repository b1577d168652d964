/*
 * Calls the clip-area and button-sound helpers from C++ with missing targets, then from a script
 * and a coroutine with real ones. The script leaves the coroutine suspended in a global, the C++
 * side moves the view, and a second chunk resumes it. The values differ between the stages, so a
 * call that did nothing would show.
 */
#include "core/common/singleton_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_state.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/mask.h"
#include "platform/ui/tests/ui_builder.h"
#include "ui/util/lua/tests/ui_util_lua_faces.h"
#include "ui/util/zq_util_ui.h"
#include "ui/widgets/zq_ui_button_effect.h"
#include "ui/widgets/zq_ui_particle_clip.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace uitest;

// The clip and click-sound rows: from C++ (a missing target), then from a
// script and from inside a coroutine.
TEST(UiUtilLua, ClipAreaAndButtonSoundRowsAlsoFromACoroutine) {
    resetSingletons();
    Engine engine;
    // Declared after the engine and so destroyed before it: the Lua state closes while the engine
    // still exists.
    lua::LuaState s;
    registerUiRowFaces(s);
    RectTransform& root = canvasRoot("Canvas");
    RectTransform& view = node("View", &root.transform(), {0, 0}, {0, 0}, {100, 100}, {0, 0}, {0, 0});
    view.gameObject().addComponent<RectMask2D>();
    // Fx carries the clip between the masked View above it and the renderer on a child below it.
    GameObject& fx = GameObject::create("Fx", &view.transform());
    auto& r = GameObject::create("r", &fx.transform()).addComponent<Renderer>();
    r.sharedMaterial = std::make_shared<Material>();
    fx.addComponent<ZqUIParticleClip>();
    RectTransform& button = node("Button", &root.transform(), {0, 0}, {0, 0}, {10, 10});
    auto& effect = button.gameObject().addComponent<ZqUIButtonEffect>();

    ZqUtilUI::UpdateUIClipArea(nullptr);
    ZqUtilUI::UpdateUIClipArea(&root.transform()); // no clip: nothing
    // The canvas root has no ZqUIButtonEffect, which is an error here, unlike a missing clip.
    EXPECT_THROW(ZqUtilUI::SetButtonSfx(root.transform(), 5), std::invalid_argument);

    // With the view 100 wide and moved by 40, the expected area is 40 to 140 across and 0 to 100
    // up, stored with both x limits first.
    view.setAnchoredPosition({40, 0});
    // Creating the coroutine runs none of its body, so the sound is still 7 after this chunk.
    auto v = s.doString(R"(
        ZqUtil.UpdateUIClipArea(GameObject.Find('Canvas/View/Fx').transform)
        ZqUtil.SetButtonSfx(GameObject.Find('Canvas/Button').transform, 7)
        co = coroutine.create(function()
            ZqUtil.SetButtonSfx(GameObject.Find('Canvas/Button').transform, 0)
            ZqUtil.UpdateUIClipArea(GameObject.Find('Canvas/View/Fx').transform)
            local ok, err = pcall(ZqUtil.SetButtonSfx, GameObject.Find('Canvas').transform, 1)
            coroutine.yield(ok, err)
        end)
    )");
    EXPECT_EQ(r.drawnMaterial()->vectors["_Area"], (Vector4{40, 140, 0, 100}));
    EXPECT_EQ(effect.soundId, 7);
    view.setAnchoredPosition({0, 0});
    auto y = s.doString("return coroutine.resume(co)");
    // at(0) is resume's own success flag; at(1) and at(2) are the yielded pcall result and its
    // message.
    ASSERT_TRUE(y.at(0).asFlag()) << y.at(1).toString();
    EXPECT_EQ(effect.soundId, 0);
    EXPECT_EQ(r.drawnMaterial()->vectors["_Area"], (Vector4{0, 100, 0, 100}));
    EXPECT_FALSE(y.at(1).asFlag());
    EXPECT_NE(y.at(2).toString().find("has no ZqUIButtonEffect"), std::string::npos) << y.at(2).toString();
    resetSingletons();
}

} // namespace
} // namespace zq
