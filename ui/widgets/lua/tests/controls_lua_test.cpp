/*
 * Calls the label, fade, button, sorting and actor widgets from Lua and checks the results on the
 * C++ objects. The fixture loads the script bindings into a fresh Lua state on top of the widget
 * world. The main chunk prepares the widgets and leaves a coroutine in the global co, which the
 * test resumes piece by piece, reading the yielded values in between.
 */
#include "core/language/zq_language.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_state.h"
#include "platform/media/lua/media_lua.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/lua/uikit_lua.h"
#include "ui/widgets/lua/widgets_lua.h"
#include "ui/widgets/tests/list_fixture.h"
#include "ui/widgets/zq_ui_actor_behaviour.h"
#include "ui/widgets/zq_ui_alpha.h"
#include "ui/widgets/zq_ui_button_effect.h"
#include "ui/widgets/zq_ui_extend.h"
#include "ui/widgets/zq_ui_fx_sorting_order_ctrl.h"
#include "ui/widgets/zq_ui_particle_clip.h"
#include "world/actors/lua/actors_lua.h"
#include "world/scene/zq_tod_data.h"

namespace zq {
namespace {

using namespace widgettest;

// The state is held by pointer so that SetUp can build it after the world and TearDown can drop it
// before the world goes.
struct ControlsLua : WidgetWorld {
    std::unique_ptr<lua::LuaState> s;
    void SetUp() override {
        WidgetWorld::SetUp();
        s = std::make_unique<lua::LuaState>();
        registerEngineLua(*s);
        registerUikitLua(*s);
        registerMediaLua(*s);
        // In the client's order: the actors' face comes after the widgets'.
        registerWidgetsLua(*s);
        registerActorsLua(*s);
    }
    void TearDown() override {
        s.reset();
        WidgetWorld::TearDown();
    }
    // Runs co to its next yield. Index 0 holds the flag of coroutine.resume and the yielded values
    // start at 1; on failure index 1 holds the error message, which the expectation prints.
    std::vector<Value> resume() {
        auto r = s->doString("local ok, a, b, c = coroutine.resume(co) return ok, a, b, c");
        EXPECT_TRUE(r.at(0).asFlag()) << r.at(1).toString();
        return r;
    }
};

// Each member the scripts reach, called from the main chunk and again from
// inside a coroutine.
TEST_F(ControlsLua, TheScriptsReachTheControlsAlsoFromACoroutine) {
    ZqLanguage::LoadText(R"({Custom}
Custom:[{"GO":"Go"},{"BACK":"Back"}])");
    auto& label = rect("label", &canvas->transform(), {100, 20});
    auto& text = label.gameObject().addComponent<Text>();
    label.gameObject().addComponent<ZqUIExtend>();
    auto& panel = rect("panel", &canvas->transform(), {100, 20});
    auto& group = panel.gameObject().addComponent<CanvasGroup>();
    panel.gameObject().addComponent<ZqUIAlpha>();
    auto& button = rect("button", &canvas->transform(), {100, 20});
    auto& effect = button.gameObject().addComponent<ZqUIButtonEffect>();
    auto& fx = GameObject::create("fx", &canvas->transform());
    auto& r = fx.addComponent<Renderer>();
    r.sharedMaterial = std::make_shared<Material>();
    auto& sorting = fx.addComponent<ZqUIFxSortingOrderCtrl>();
    auto& windowCanvas = canvas->gameObject().getComponent<Canvas>()->gameObject().addComponent<ZqUIActorBehaviour>();
    windowCanvas.todData = std::make_shared<ZqTODData>();
    windowCanvas.todData->LightProbes.resize(1);
    auto& model = GameObject::create("model");
    // The fx renderer is listed under the model although it sits on the canvas, so a change on it
    // shows that the loader's root led to the model's own list.
    model.addComponent<ZqUIActorBehaviour>().listRenderer = {&r};
    sorting.canvas = canvas->gameObject().getComponent<Canvas>();
    step();

    auto v = s->doString(R"(
        local label = GameObject.Find('Canvas/label')
        local ext = label:GetComponent('ZqUIExtend')
        ext.fixedLangKey = '[GO] / [BACK]'
        ext:ChangeSelfText()
        local first = label:GetComponent('Text').text
        local fx = GameObject.Find('Canvas/fx')
        local sorting = fx:GetComponent('ZqUIFxSortingOrderCtrl')
        sorting.sortingOrderOffset = 3
        local button = GameObject.Find('Canvas/button'):GetComponent('ZqUIButtonEffect')
        button.soundId = 0
        co = coroutine.create(function()
            ext.needToUppercase = true
            ZqUIExtend.SetText(label:GetComponent('Text'))
            coroutine.yield(ZqUIExtend.GetLang(label.transform))
            GameObject.Find('Canvas/panel'):GetComponent('ZqUIAlpha'):DoAlphaAni(1, 0.1)
            sorting:SetSortingOrder()
            local loader = ZqActorLoader()
            loader.transRoot = GameObject.Find('model').transform
            GameObject.Find('Canvas'):GetComponent('ZqUIActorBehaviour'):SetRendererBlock(loader)
            coroutine.yield(sorting.sortingOrderOffset, button.soundId)
        end)
        return first, fx:GetComponent('ZqUIParticleClip') == nil
    )");
    // Each bracketed key is replaced by its entry in the loaded language text, and what lies
    // between the keys is kept.
    EXPECT_EQ(v.at(0).toString(), "Go / Back");
    EXPECT_TRUE(v.at(1).asFlag());
    // The order is 3 before the coroutine has called SetSortingOrder, so the assignment in the
    // main chunk was enough.
    EXPECT_EQ(r.sortingOrder, 3);
    EXPECT_EQ(effect.soundId, 0);
    auto y = resume();
    // The key is still set from the main chunk; needToUppercase changes the looked-up words, and
    // GetLang returns what the label shows.
    EXPECT_EQ(y.at(1).toString(), "GO / BACK");
    EXPECT_EQ(text.text, "GO / BACK");
    y = resume();
    EXPECT_EQ(y.at(1).asInteger(), 3);
    EXPECT_EQ(y.at(2).asInteger(), 0);
    EXPECT_EQ(r.lightProbeUsage, Renderer::LightProbeUsage::CustomProvided);
    step(10);
    EXPECT_NEAR(group.alpha, 1, 1e-4);
}

} // namespace
} // namespace zq
