/*
 * Makes the graphics quality manager, its constants and the screen stretch ratio available to Lua
 * scripts. registerQualityLua binds the manager class, then the constant tables, then one free
 * function. Nothing is stored here: fields, properties and methods reach through to the C++ side,
 * so scripts and native code work on the same values. The Component base and the Transform
 * arguments are only used here, not bound, so their own bindings have to be in place first.
 */
#include "world/quality/lua/quality_lua.h"

#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "world/quality/gfx_effect_type.h"
#include "world/quality/zq_common_const.h"
#include "world/quality/zq_game_const.h"
#include "world/quality/zq_gfx_mgr.h"
#include "world/quality/zq_util_quality.h"

namespace zq {

namespace {

// Fields are plain member access, while methods run the manager's logic. A script that writes
// qualityLevel changes just the number; SetQualityLevel is what applies a level.
void bindGfxMgr(lua::LuaState& state) {
    using namespace lua;
    using G = ZqGfxMgr;
    // instance is a getter that runs at each read, so scripts get the manager that is set at that
    // moment, not the one from the time of binding. Scripts find members by these strings, so a
    // name such as InitQulaityLevelByGetDeviceInfo has to keep its spelling.
    ClassBuilder<G>(state, "ZqGfxMgr")
        .base<Component>()
        .staticProperty("instance", [] { return G::Instance(); })
        .field<&G::StandardFPS>("StandardFPS")
        .field<&G::StandardFPSHalf>("StandardFPSHalf")
        .field<&G::qualityLevel>("qualityLevel")
        .field<&G::Frame>("Frame")
        .field<&G::srcScreenWidth>("srcScreenWidth")
        .field<&G::srcScreenHeight>("srcScreenHeight")
        .field<&G::gfxEffectTypeFlag>("gfxEffectTypeFlag")
        .field<&G::resolutionRate>("resolutionRate")
        .method("SetQualityLevel", [](G& g, int level) { g.SetQualityLevel(level); })
        .method("SetGfxEffect", [](G& g, int type, bool isOpen) { g.SetGfxEffect(type, isOpen); })
        .method("isEffectOpened", [](G& g, int type) { return g.isEffectOpened(type); })
        .method("SetPostProcessing",
                [](G& g, Transform* camera, Transform* post) { g.SetPostProcessing(camera, post); })
        .method("OpenBloom", [](G& g, Transform* post, bool isOpen) { g.OpenBloom(post, isOpen); })
        .method("SetHDR", [](G& g, bool on) { g.SetHDR(on); })
        .method("SetShadowDistance", [](G& g, float d) { g.SetShadowDistance(d); })
        .method("SetShadowType", [](G& g, Transform* light, int type) { g.SetShadowType(light, type); })
        .method("UpdateResolution", [](G& g) { g.UpdateResolution(); })
        .method("ForceSetResolution", [](G& g) { g.ForceSetResolution(); })
        .method("GetGraphicsTier", [](G& g) { return g.GetGraphicsTier(); })
        .method("SetGraphicsTier", [](G& g, int tier) { g.SetGraphicsTier(tier); })
        .method("InitQulaityLevelByGetDeviceInfo", [](G& g) { g.InitQulaityLevelByGetDeviceInfo(); })
        .method("InitFPS", [](G& g) { g.InitFPS(); })
        .method("SetFrame", [](G& g, int frame) { g.SetFrame(frame); });
}

// Binds two kinds of values: constant takes its value now, while staticProperty calls the C++
// function when a script reads it. The layer indices are of the second kind, because they are
// looked up by layer name at first use and binding must not trigger that too early.
void bindConstants(lua::LuaState& state) {
    using namespace lua;
    // An empty type that gives ClassBuilder a class to attach the names to, as the enum itself is
    // not one.
    struct GfxEffectTypeNames {};
    ClassBuilder<GfxEffectTypeNames> effects(state, "GfxEffectType");
    // The names scripts can use; a bit added to the enum but not here would be nil in Lua. The
    // values are single bits, so a script can combine different ones by adding: PostProcessing +
    // PP_Bloom is 2 + 8 = 10.
    const std::pair<const char*, int> bits[] = {{"UIGaussBlur", UIGaussBlur},
                                                {"PostProcessing", PostProcessing},
                                                {"PP_FXAA", PP_FXAA},
                                                {"PP_Bloom", PP_Bloom},
                                                {"PP_ColorGrading", PP_ColorGrading},
                                                {"PP_Vignette", PP_Vignette},
                                                {"PP_AO", PP_AO},
                                                {"BattleUseFakeShadow", BattleUseFakeShadow},
                                                {"NgssSoftShadow", NgssSoftShadow},
                                                {"VolumetricCloud", VolumetricCloud},
                                                {"PP_MotionBlur", PP_MotionBlur},
                                                {"PP_ToneMapping", PP_ToneMapping},
                                                {"PP_DOF", PP_DOF}};
    for (auto& [name, bit] : bits) effects.constant(name, bit);
    struct QualityLevelNames {};
    // Written as plain numbers because SetQualityLevel takes an int from scripts; they have to
    // stay equal to the values of the QualityLevel enum.
    ClassBuilder<QualityLevelNames>(state, "QualityLevel")
        .constant("Low", 0)
        .constant("Medium", 1)
        .constant("High", 2)
        .constant("Ultra", 3);
    ClassBuilder<ZqGameConst>(state, "ZqGameConst")
        .staticProperty<&ZqGameConst::Layer_Default>("Layer_Default")
        .staticProperty<&ZqGameConst::Layer_Actor>("Layer_Actor")
        .staticProperty<&ZqGameConst::Layer_UI>("Layer_UI")
        .staticProperty<&ZqGameConst::Layer_HighlightActor>("Layer_HighlightActor")
        .staticProperty<&ZqGameConst::Layer_PostProcess>("Layer_PostProcess")
        .staticProperty("ListPauseFxShaderName", [] { return ZqGameConst::ListPauseFxShaderName(); })
        .constant("HighlightRenderQueue", ZqGameConst::HighlightRenderQueue)
        .constant("StandardWidth", ZqGameConst::StandardWidth)
        .constant("StandardHeight", ZqGameConst::StandardHeight)
        .constant("LocalStorage_QualityLevel", std::string(ZqGameConst::LocalStorage_QualityLevel))
        .constant("LocalStorage_FRAME", std::string(ZqGameConst::LocalStorage_FRAME));
    // A property with a getter and a setter, so an assignment in a script changes the switch that
    // the native ratio calculation reads.
    ClassBuilder<ZqCommonConst>(state, "ZqCommonConst")
        .staticProperty(
            "isOpenSceneAdaptive", [] { return ZqCommonConst::isOpenSceneAdaptive(); },
            [](bool on) { ZqCommonConst::setIsOpenSceneAdaptive(on); });
}

} // namespace

void registerQualityLua(lua::LuaState& state) {
    bindGfxMgr(state);
    bindConstants(state);
    // The dotted name places the function in the ZqUtil table. The default makes the argument
    // optional: a call without it passes false and accepts a kept ratio, while true asks for a new
    // calculation.
    lua::bindFunction(
        state, "ZqUtil.GetSceneAdaptiveRatio",
        [](bool forceCalc) { return ZqUtilQuality::GetSceneAdaptiveRatio(forceCalc); }, lua::defaults(false));
}

} // namespace zq
