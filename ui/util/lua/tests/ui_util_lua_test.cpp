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
    registerUtilLua(s);
    registerUiUtilLua(s);
    RectTransform& root = canvasRoot("Canvas");
    root.stretchToParent();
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
    EXPECT_EQ(r[0].toString(), "opqsuv");
    EXPECT_EQ(r[1].toString(), "abcdeghkn...");
    EXPECT_EQ(r[2].asInteger(), 10);
    EXPECT_EQ(r[3].toString(), "a??");
    EXPECT_FALSE(r[4].asFlag(true));
    EXPECT_TRUE(r[5].asFlag()) << "the paths family is still there";
    resetSingletons();
}

} // namespace
} // namespace zq
