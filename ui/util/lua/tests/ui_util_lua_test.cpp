/*
 * Runs the UI and text helpers of the ZqUtil table from Lua against small canvases built in C++,
 * then checks both the values returned to the script and the state left on the components. The
 * first test covers a plain script. The second drives one coroutine through four yields, so that
 * C++ can look at the highlight mask before the next step overwrites it. Singletons are reset at
 * the start and end of both tests to keep their state from leaking into others.
 */
#include "core/common/singleton_registry.h"
#include "core/util/lua/util_lua.h"
#include "platform/engine/engine.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_state.h"
#include "platform/ui/lua/uikit_lua.h"
#include "platform/ui/tests/ui_builder.h"
#include "platform/ui/text.h"
#include "ui/util/lua/ui_util_lua.h"
#include "ui/util/lua/tests/ui_util_lua_faces.h"
#include "platform/media/tween_manager.h"
#include "platform/render/material.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/rich_text.h"
#include "ui/widgets/lua/widgets_lua.h"
#include "ui/widgets/zq_ui_highlight_mask.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace uitest;

TEST(UiUtilLua, TheFamiliesJoinTheZqUtilTable) {
    resetSingletons();
    Engine engine;
    lua::LuaState s;
    registerEngineLua(s);
    registerUikitLua(s);
    // The UI rows are registered after these, so the check of Trim at the end shows that the later
    // registration adds to the ZqUtil table instead of replacing it.
    registerUtilLua(s);
    registerUiUtilLua(s);
    RectTransform& root = canvasRoot("Canvas");
    root.stretchToParent();
    // The 50 units of width are too few for the fifteen letters the script sets, which forces the
    // ellipsis.
    RectTransform& rt = node("Name", &root.transform(), {0, 0}, {0, 0}, {50, 12});
    auto& t = rt.gameObject().addComponent<Text>();
    t.fontSize = 10;
    auto r = s.doString(R"(
        local text = GameObject.Find('Canvas/Name'):GetComponent('Text')
        local rest = ZqUtil.SetTextWithEllipsis(text, 'abcdeghknopqsuv', true)
        local shown = text.text
        local width = ZqUtil.CalculateTextLength(text, 'ab')
        local clean = ZqUtil.FilterEmoji('a\240\159\152\128')
        local over = ZqUtil.IsPointerOverUi(0)
        local paths = ZqUtil.Trim ~= nil
        return rest, shown, width, clean, over, paths
    )");
    ASSERT_EQ(r.size(), 6u);
    // The text splits after "n": nine letters are shown with three dots, and the six that did not
    // fit are returned without the dots.
    EXPECT_EQ(r[0].toString(), "opqsuv");
    EXPECT_EQ(r[1].toString(), "abcdeghkn...");
    // At font size 10 the two letters together measure 10.
    EXPECT_EQ(r[2].asInteger(), 10);
    // The four escaped bytes after "a" are the UTF-8 form of one character that takes two UTF-16
    // units, and one question mark stands for each unit.
    EXPECT_EQ(r[3].toString(), "a??");
    EXPECT_FALSE(r[4].asFlag(true));
    EXPECT_TRUE(r[5].asFlag()) << "the paths family is still there";
    resetSingletons();
}

// Every other row of the UI and text families, called from a script and
// from inside a coroutine.
TEST(UiUtilLua, TheUiAndTextRowsFromScriptsAndACoroutine) {
    resetSingletons();
    Engine engine;
    // Needs the engine, so it is declared after it and destroyed before it; the tweens started by
    // the script are counted here at the end.
    TweenManager tweens(engine);
    lua::LuaState s;
    registerUiRowFaces(s);
    RectTransform& root = canvasRoot("Canvas");
    root.stretchToParent();
    // Anchors from 0 to 1 with no extra size make the mask fill the canvas.
    RectTransform& maskRt = node("Mask", &root.transform(), {0, 0}, {1, 1}, {0, 0});
    auto& maskImage = maskRt.gameObject().addComponent<Image>();
    auto& mask = maskRt.gameObject().addComponent<ZqUIHighlightMask>();
    // With its pivot at the lower left corner, the target covers x 200 to 300 and y 300 to 350.
    RectTransform& target = node("Target", &root.transform(), {0, 0}, {0, 0}, {100, 50}, {200, 300}, {0, 0});
    node("Icon", &target.transform(), {0, 0}, {0, 0}, {10, 10}).gameObject().addComponent<Image>();
    auto& clip = node("Clip", &root.transform(), {0, 0}, {0, 0}, {100, 100}).gameObject().addComponent<RectMask2D>();
    auto& group = node("Group", &root.transform(), {0, 0}, {0, 0}, {10, 10}).gameObject().addComponent<CanvasGroup>();
    auto& rich = node("Rich", &root.transform(), {0, 0}, {0, 0}, {200, 40}).gameObject().addComponent<RichText>();
    auto& label = node("Label", &root.transform(), {0, 0}, {0, 0}, {200, 40}).gameObject().addComponent<Text>();
    // Has a Canvas but no GraphicRaycaster, which is what makes ReopenGuideUIComps fail inside the
    // pcall.
    node("Guide", &root.transform(), {0, 0}, {1, 1}, {0, 0}).gameObject().addComponent<Canvas>();
    // The coroutine is a global because later chunks resume it. This chunk makes the first resume
    // itself and returns at the 'path' yield; the other three stages are resumed from C++. Values
    // that a later step would undo, such as the sorting order of the lifted target, are read into
    // locals first and yielded together.
    auto r = s.doString(R"(
        local function find(p) return GameObject.Find('Canvas/' .. p) end
        co = coroutine.create(function()
            local mask = find('Mask'):GetComponent('ZqUIHighlightMask')
            ZqUtil.ShowHighlightMaskLegacy(mask, 'Canvas/Target', 10, false)
            coroutine.yield('path')
            ZqUtil.ShowHighlightMaskLegacy(mask, Rect(100, 200, 50, 40), 0, false)
            coroutine.yield('rect')
            ZqUtil.ShowHighlightMaskRect(mask, Vector4(1, 2, 3, 4))
            local target = find('Target')
            ZqUtil.CreateHighlightUI(target, 40)
            local lifted = target:GetComponent('Canvas').sortingOrder
            ZqUtil.RemoveHighlightUI(target)
            ZqUtil.SetActive(find('Target/Icon'), false)
            local labelGo = find('Label')
            ZqUtil.SetActive(labelGo.transform, false)
            ZqUtil.SetActive(labelGo, true)
            ZqUtil.SetCanvasGroupActive(find('Group'):GetComponent('CanvasGroup'), false)
            local icon = ZqUtil.GetImage(target.transform, 'Icon')
            ZqUtil.SetUISize(find('Clip'):GetComponent('RectTransform'), 80, 60)
            ZqUtil.SetRectMask2DPadding(find('Clip').transform, Vector4(1, 2, 3, 4))
            local made = ZqUtil.CreateEmptyUI('Made', find('Clip').transform)
            local ok, err = pcall(ZqUtil.ReopenGuideUIComps, find('Guide').transform)
            local p = ZqUtil.TransformWorld2Point(target.transform, ZqUtil.TransformPoint2World(target.transform, Vector3(1, 2, 3)))
            local corners = ZqUtil.GetRectTransformWolrdCorners(target:GetComponent('RectTransform'))
            local lp = ZqUtil.World2UILP(Vector3(0, 0, 0), target:GetComponent('RectTransform'), nil)
            local wp = ZqUtil.World2UIWP(Vector3(0, 0, 0), target:GetComponent('RectTransform'), nil)
            local hit = ZqUtil.RayCheck(target.transform)
            local go = ZqUtil.GetRaycastGo(nil, 5)
            local go2 = ZqUtil.GetRaycastGoMore(nil, 5, 6)
            coroutine.yield(lifted, icon ~= nil, made.name, err, p.y, #corners, lp.x, wp.y, hit, go == nil and go2 == nil)
            local rich = find('Rich'):GetComponent('RichText')
            local label = find('Label'):GetComponent('Text')
            ZqUtil.SetTextMeshProGradient(rich, Color(0, 0, 1, 1), Color(1, 0, 0, 1))
            ZqUtil.SetTextMeshProShadowColor(rich, Color(0, 1, 0, 1))
            ZqUtil.SetTextMeshProMaterialColor(rich, ZqFw.TextMeshProMaterialEnum.ID_FaceColor, Color(1, 1, 0, 1))
            ZqUtil.SetTextMeshProMaterialFloat(rich, ZqFw.TextMeshProMaterialEnum.ID_OutlineWidth, 0.25)
            ZqUtil.SetTMProSpriteAsset('Nothing', nil)
            ZqUtil.SetTextContent(label, 'a\\nb')
            local content = label.text
            ZqUtil.DoTextTrans(label, 1, 'new', 'old')
            coroutine.yield(content, ZqUtil.FilterEmoji(0xD83D), ZqUtil.FilterEmoji(65), ZqUtil.FilterEmoji('123'),
                            ZqFw.TextMeshProMaterialEnum.ID_GlowPower)
        end)
        local ok, what = coroutine.resume(co)
        return ok, what
    )");
    // coroutine.resume returns false and a message instead of raising, so a script error would go
    // unnoticed without this check; nothing after it makes sense if the first stage failed.
    ASSERT_TRUE(r.at(0).asFlag()) << r.at(1).toString();
    EXPECT_EQ(mask.targetRt.get(), &target);
    // The padding of 10 widens the target on all sides: 200 - 10 = 190, 300 - 10 = 290, 100 + 20 =
    // 120 and 50 + 20 = 70.
    EXPECT_EQ(maskImage.material->vectors["_Rect"], (Vector4{190, 290, 120, 70}));
    // Runs the coroutine to its next yield. It uses EXPECT because a fatal ASSERT cannot be used
    // in a function that returns a value. Yielded values start at index 1 of the result.
    auto resume = [&] {
        auto y = s.doString("return coroutine.resume(co)");
        EXPECT_TRUE(y.at(0).asFlag()) << y.at(1).toString();
        return y;
    };
    auto y = resume();
    // A padding of 0 leaves the rectangle as it was passed.
    EXPECT_EQ(mask.maskRectSP, (Rect{100, 200, 50, 40}));
    EXPECT_TRUE(mask.animating());
    y = resume();
    // ShowHighlightMaskRect puts its vector into the material as given, even though the animation
    // of the step before was started.
    EXPECT_EQ(maskImage.material->vectors["_Rect"], (Vector4{1, 2, 3, 4}));
    // The order given to CreateHighlightUI, read while the target still had its Canvas.
    EXPECT_EQ(y.at(1).asInteger(), 40);
    EXPECT_FALSE(target.gameObject().getComponent<Canvas>()) << "removed again";
    EXPECT_FALSE(target.gameObject().getComponent<GraphicRaycaster>());
    // Icon was switched off before GetImage ran, so the lookup also finds inactive children.
    EXPECT_TRUE(y.at(2).asFlag());
    EXPECT_EQ(y.at(3).toString(), "Made");
    EXPECT_NE(y.at(4).toString().find("has no GraphicRaycaster"), std::string::npos) << y.at(4).toString();
    // The point (1, 2, 3) goes to world space and back, so y returns as 2 within rounding.
    EXPECT_NEAR(y.at(5).asNumber(), 2, 1e-4);
    EXPECT_EQ(y.at(6).asInteger(), 4);
    EXPECT_EQ(y.at(7).asNumber(), 0) << "no camera, no main camera";
    EXPECT_FALSE(y.at(9).asFlag(true));
    // Both raycast lookups give nil when the camera is nil.
    EXPECT_TRUE(y.at(10).asFlag());
    EXPECT_EQ(clip.padding, (Vector4{1, 2, 3, 4}));
    EXPECT_EQ(clip.gameObject().getComponent<RectTransform>()->sizeDelta(), (Vector2{80, 60}));
    EXPECT_EQ(group.alpha, 0);
    // Child 0 of the target is Icon, switched off through its GameObject.
    EXPECT_FALSE(target.transform().getChild(0).gameObject().activeSelf());
    // Label was switched off through its transform and on again through its GameObject; SetActive
    // takes either.
    EXPECT_TRUE(label.gameObject().activeSelf());
    y = resume();
    // The script's string holds a backslash followed by the letter n, four characters in all, and
    // SetTextContent turns that pair into a real line break.
    EXPECT_EQ(y.at(1).toString(), "a\nb");
    // A number passed to FilterEmoji is taken as one character code and comes back as a number,
    // here the code of the question mark.
    EXPECT_EQ(y.at(2).asInteger(), '?') << "a lone surrogate unit";
    EXPECT_EQ(y.at(3).asInteger(), 65);
    // Lua could convert this string to a number, so the check makes sure that the type of the
    // argument decides and not its content.
    EXPECT_EQ(y.at(4).toString(), "123") << "a string stays text";
    EXPECT_EQ(y.at(5).asInteger(), 14);
    // The script passes blue first and red second: the first colour lands at the bottom and the
    // second at the top.
    EXPECT_EQ(rich.colorGradient.topLeft, (Color{1, 0, 0, 1}));
    EXPECT_EQ(rich.colorGradient.bottomRight, (Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(rich.fontMaterial().GetFloat("_OutlineWidth"), 0.25f);
    // Nothing in the test advances the engine, so both tweens are still at their start, and
    // setting the mask's rectangle directly did not end its animation.
    EXPECT_EQ(tweens.PlayingCount(), 2) << "the mask's animation and the text's";
    resetSingletons();
}

} // namespace
} // namespace zq
