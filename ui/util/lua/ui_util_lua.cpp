/*
 * Binds Lua names under ZqUtil to the static helpers of ZqUtilUI and ZqUtilText, and publishes the
 * numbers of the text material properties under ZqFw.TextMeshProMaterialEnum. registerUiUtilLua
 * runs the UI rows and then the text rows on one LuaState. Each row is a lambda without captures
 * whose parameter types state what the script must pass; its body forwards to the C++ helper,
 * sometimes after checking or converting a value. Names with one signature go through
 * bindFunction, and names with several go through bindOverloads, which gathers the candidates in a
 * single function entry.
 */
#include "ui/util/lua/ui_util_lua.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "platform/media/tween_manager.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "ui/util/zq_util_text.h"
#include "ui/util/zq_util_ui.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace zq {

namespace {

// One script name with overloads told apart by their argument types, tried
// in the order given (as the class builder's methods are).
template <class... F>
void bindOverloads(lua::LuaState& state, const std::string& name, F... fs) {
    using namespace lua;
    lua_State* L = state.L();
    // The comma fold below runs left to right, so the list keeps the order in which the lambdas
    // were passed, and that order decides which overload is tried first.
    std::vector<Overload> all;
    (all.push_back(lua::detail::makeStatic(fs, Defaults<>{})), ...);
    // The path is claimed with its kind before the function is built and stored, the same order as
    // for the constants in bindTextRows.
    state.claimGlobalPath(name, "function");
    // Reads the first candidate before the loop moves the elements out of the vector. At least one
    // callable must be passed, because front() on an empty vector is undefined.
    FunctionEntry* e = pushFunctionEntry(L, name, all.front().entry);
    for (auto& o : all) e->overloads.push_back(std::move(o));
    setGlobalPath(L, name);
}

// The lambdas are needed even where they only forward: they pick one C++ overload and fix the
// argument types that the binder sees.
void bindUiRows(lua::LuaState& state) {
    using lua::bindFunction;
    // Objects and layout.
    bindOverloads(
        state, "ZqUtil.SetActive", [](GameObject* go, bool on) { ZqUtilUI::SetActive(go, on); },
        [](Component* c, bool on) { ZqUtilUI::SetActive(c, on); });
    bindFunction(state, "ZqUtil.SetCanvasGroupActive",
                 [](CanvasGroup& cg, bool on) { ZqUtilUI::SetCanvasGroupActive(cg, on); });
    // The helper throws std::invalid_argument when the path leads to no child, so a wrong path
    // does not come back as nil.
    bindFunction(state, "ZqUtil.GetImage",
                 [](Transform& trans, const std::string& path) { return ZqUtilUI::GetImage(trans, path); });
    bindFunction(state, "ZqUtil.SetUISize",
                 [](RectTransform* rt, float w, float h) { ZqUtilUI::SetUISize(rt, w, h); });
    bindFunction(state, "ZqUtil.SetUIAnchoredPosX",
                 [](Transform* trans, float x) { ZqUtilUI::SetUIAnchoredPosX(trans, x); });
    // The helper returns a reference; taking its address hands the script the new object itself as
    // a pointer.
    bindFunction(state, "ZqUtil.CreateEmptyUI", [](const std::string& name, Transform* parent) {
        return &ZqUtilUI::CreateEmptyUI(name, parent);
    });
    bindFunction(state, "ZqUtil.SetRectMask2DPadding",
                 [](Transform* trans, Vector4 padding) { ZqUtilUI::SetRectMask2DPadding(trans, padding); });
    bindFunction(state, "ZqUtil.UpdateUIClipArea", [](Transform* trans) { ZqUtilUI::UpdateUIClipArea(trans); });
    bindFunction(state, "ZqUtil.SetButtonSfx",
                 [](Transform& trans, int soundId) { ZqUtilUI::SetButtonSfx(trans, soundId); });
    bindFunction(state, "ZqUtil.ReopenGuideUIComps", [](Transform& guide) { ZqUtilUI::ReopenGuideUIComps(guide); });
    bindFunction(state, "ZqUtil.AdapteBySafeArea", [](Transform* trans) { ZqUtilUI::AdapteBySafeArea(trans); });
    // Gray states.
    bindFunction(state, "ZqUtil.SetColorToGray",
                 [](Transform* obj, bool isGray) { ZqUtilUI::SetColorToGray(obj, isGray); });
    bindFunction(state, "ZqUtil.SetColorToGrayCtrl", [](Transform* obj, bool isGray, float value) {
        ZqUtilUI::SetColorToGrayCtrl(obj, isGray, value);
    });
    // The tutorial mask.
    bindOverloads(
        state, "ZqUtil.ShowHighlightMaskLegacy",
        [](Component* c, const std::string& path, float padding, bool dynamic) {
            // The second argument tells the two forms apart: a string is the path of a target to
            // look up, while a Rect gives the hole directly.
            ZqUtilUI::ShowHighlightMaskLegacy(c, path, padding, dynamic);
        },
        [](Component* c, Rect rect, float padding, bool dynamic) {
            ZqUtilUI::ShowHighlightMaskLegacy(c, rect, padding, dynamic);
        });
    bindFunction(state, "ZqUtil.ShowHighlightMaskRect",
                 [](Component* c, Vector4 rect) { ZqUtilUI::ShowHighlightMaskRect(c, rect); });
    bindFunction(state, "ZqUtil.CreateHighlightUI",
                 [](GameObject* go, std::int32_t order) { ZqUtilUI::CreateHighlightUI(go, order); });
    bindFunction(state, "ZqUtil.RemoveHighlightUI", [](GameObject* go) { ZqUtilUI::RemoveHighlightUI(go); });
    // Coordinates.
    bindFunction(state, "ZqUtil.World2UILP", [](Vector3 p, RectTransform& rt, Camera* cam) {
        return ZqUtilUI::World2UILP(p, rt, cam);
    });
    bindFunction(state, "ZqUtil.World2UIWP", [](Vector3 p, RectTransform& rt, Camera* cam) {
        return ZqUtilUI::World2UIWP(p, rt, cam);
    });
    bindFunction(state, "ZqUtil.TransformPoint2World",
                 [](Transform& t, Vector3 p) { return ZqUtilUI::TransformPoint2World(t, p); });
    bindFunction(state, "ZqUtil.TransformWorld2Point",
                 [](Transform& t, Vector3 p) { return ZqUtilUI::TransformWorld2Point(t, p); });
    // The corners are copied into a std::vector, the container type handed to the binder as the
    // result. Their order is kept, so the first C++ corner is also the first one in the vector.
    bindFunction(state, "ZqUtil.GetRectTransformWolrdCorners", [](RectTransform& rt) {
        auto c = ZqUtilUI::GetRectTransformWolrdCorners(rt);
        return std::vector<Vector3>(c.begin(), c.end());
    });
    // Touches and rays.
    bindFunction(state, "ZqUtil.IsPointerOverUi",
                 [](std::int32_t index) { return ZqUtilUI::IsPointerOverUi(index); });
    bindFunction(state, "ZqUtil.CheckOverUIByRay", [] { return ZqUtilUI::CheckOverUIByRay(); });
    bindFunction(state, "ZqUtil.RayCheck", [](Transform& t) { return ZqUtilUI::RayCheck(t); });
    // The layer arguments here and in the next row are layer numbers, not bit masks: 5 means layer
    // 5, not layers 0 and 2.
    bindFunction(state, "ZqUtil.GetRaycastGo",
                 [](Camera* cam, std::int32_t layer) { return ZqUtilUI::GetRaycastGo(cam, layer); });
    bindFunction(state, "ZqUtil.GetRaycastGoMore", [](Camera* cam, std::int32_t layer, std::int32_t layer2) {
        return ZqUtilUI::GetRaycastGoMore(cam, layer, layer2);
    });
}

void bindTextRows(lua::LuaState& state) {
    using lua::bindFunction;
    bindFunction(state, "ZqUtil.SetTextContent",
                 [](Text& txt, const std::string& content) { ZqUtilText::SetTextContent(txt, content); });
    bindFunction(state, "ZqUtil.SetTextWithEllipsis", [](Text& txt, const std::string& value, bool sign) {
        return ZqUtilText::SetTextWithEllipsis(txt, value, sign);
    });
    bindFunction(state, "ZqUtil.CalculateTextLength",
                 [](Text& txt, const std::string& s) { return ZqUtilText::CalculateTextLength(txt, s); });
    // A number is one UTF-16 code unit (the character form); a string is text.
    bindOverloads(
        state, "ZqUtil.FilterEmoji",
        [](double unit) {
            // The range test is written as a negation so that NaN, for which both comparisons are
            // false, is refused too. It also runs before the cast, so only values that fit an int
            // are converted. The round trip then refuses fractions: 65.5 becomes 65, which
            // differs, while 65 passes.
            if (!(unit >= 0 && unit <= 0xFFFF) || unit != static_cast<double>(static_cast<int>(unit)))
                throw std::invalid_argument("FilterEmoji: not a UTF-16 code unit");
            // The result is widened to an integer so that the script gets a number back for a
            // number, not a character type.
            return static_cast<std::int32_t>(ZqUtilText::FilterEmoji(static_cast<char16_t>(unit)));
        },
        [](const std::string& s) { return ZqUtilText::FilterEmoji(s); });
    bindFunction(state, "ZqUtil.DoTextTrans",
                 [](Text& txt, float dur, std::string newText, std::string oldText) {
                     // Scripts pass no tween manager, so the current one is looked up on every
                     // call. The check comes before the text is handed on, so a failed call leaves
                     // it as it was.
                     TweenManager* tm = TweenManager::current();
                     if (!tm) throw std::runtime_error("DoTextTrans: no tweens run");
                     // Both strings arrive by value and are moved on, which spares a second copy.
                     ZqUtilText::DoTextTrans(*tm, txt, dur, std::move(newText), std::move(oldText));
                 });
    bindFunction(state, "ZqUtil.SetTextMeshProShadowColor",
                 [](RichText* t, Color c) { ZqUtilText::SetTextMeshProShadowColor(t, c); });
    // The bottom colour comes before the top one, and both are of the same type, so swapped
    // arguments would go unnoticed.
    bindFunction(state, "ZqUtil.SetTextMeshProGradient", [](RichText* t, Color bottom, Color top) {
        ZqUtilText::SetTextMeshProGradient(t, bottom, top);
    });
    bindFunction(state, "ZqUtil.SetTextMeshProMaterialColor", [](RichText* t, std::int32_t id, Color c) {
        ZqUtilText::SetTextMeshProMaterialColor(t, id, c);
    });
    bindFunction(state, "ZqUtil.SetTextMeshProMaterialFloat", [](RichText* t, std::int32_t id, float v) {
        ZqUtilText::SetTextMeshProMaterialFloat(t, id, v);
    });
    // The resource name comes first and the text second, the reverse of the setters above.
    bindFunction(state, "ZqUtil.SetTMProSpriteAsset",
                 [](const std::string& res, RichText* t) { ZqUtilText::SetTMProSpriteAsset(res, t); });
    // The property numbers the material setters take.
    static constexpr const char* kMembers[] = {
        "ID_UnderlayColor",   "ID_FaceColor",       "ID_OutlineColor",   "ID_GlowColor",
        "ID_FaceDilate",      "ID_Shininess",       "ID_OutlineWidth",   "ID_UnderlayOffsetX",
        "ID_UnderlayOffsetY", "ID_UnderlayDilate",  "ID_UnderlaySoftness", "ID_GlowOffset",
        "ID_GlowInner",       "ID_GlowOuter",       "ID_GlowPower"};
    lua_State* L = state.L();
    // A name's place in the table is its number: ID_UnderlayColor is 0, ID_FaceColor 1,
    // ID_OutlineWidth 6 and ID_GlowPower 14. The material setters take the same numbers, so
    // inserting or reordering names here would make scripts change the wrong property.
    for (int i = 0; i < static_cast<int>(std::size(kMembers)); ++i) {
        const std::string path = std::string("ZqFw.TextMeshProMaterialEnum.") + kMembers[i];
        state.claimGlobalPath(path, "constant");
        // The value is pushed first because setGlobalPath receives only the path and stores what
        // is on the stack.
        lua_pushinteger(L, i);
        lua::setGlobalPath(L, path);
    }
}

} // namespace

void registerUiUtilLua(lua::LuaState& state) {
    bindUiRows(state);
    bindTextRows(state);
}

} // namespace zq
