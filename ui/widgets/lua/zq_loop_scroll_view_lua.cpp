/*
 * Registers the looping list view with Lua, along with the cell record its callbacks receive, its
 * two enumerations, its callback types and the draggable item. A script sets the view's fields and
 * template, then calls Init with an item count and callbacks. Both callback types carry a
 * ZqCellInfo pointer, through which the script reaches the cell's index, object, rectangle and its
 * own param value.
 */
#include "platform/engine/game_object.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_delegate.h"
#include "platform/ui/rect_transform.h"
#include "ui/widgets/lua/widgets_lua_classes.h"
#include "ui/widgets/zq_cell_info.h"
#include "ui/widgets/zq_draggable_item.h"
#include "ui/widgets/zq_loop_scroll_view.h"

namespace zq {

namespace {
// The enumerations' tables.
struct DirectionNames {};
struct ItemAnimTypeNames {};
} // namespace

void bindZqLoopScrollView(lua::LuaState& state) {
    using namespace lua;
    using L = ZqLoopScrollView;
    using D = L::Direction;
    using A = L::ItemAnimType;

    // Assigning transCell a component that is not a RectTransform stores null without an error,
    // because the dynamic_cast fails; the former rectangle is lost as well. The param property
    // holds a Lua value as it is, so scripts can attach data of their own choosing to a cell.
    ClassBuilder<ZqCellInfo>(state, "ZqCellInfo")
        .constructor<>()
        .field<&ZqCellInfo::index>("index")
        .property(
            "obj", [](ZqCellInfo& c) { return c.obj.get(); }, [](ZqCellInfo& c, GameObject* g) { c.obj = g; })
        // The rectangle crosses as a component (the scripts have no class of its own).
        .property(
            "transCell", [](ZqCellInfo& c) -> Component* { return c.transCell.get(); },
            [](ZqCellInfo& c, Component* rt) { c.transCell = dynamic_cast<RectTransform*>(rt); })
        .property(
            "param", [](ZqCellInfo& c) { return c.param; }, [](ZqCellInfo& c, Value v) { c.param = std::move(v); });

    // The cellTemplate setter follows the same rule as transCell: a component of another kind
    // leaves the template null. OnDragListener accepts one optional argument and drops it, so
    // scripts may call it with or without a value to the same effect.
    ClassBuilder<L>(state, "ZqLoopScrollView")
        .base<Component>()
        .field<&L::listFrameUpdate>("listFrameUpdate")
        .field<&L::animOnlyOnce>("animOnlyOnce")
        .field<&L::playItemAni>("playItemAni")
        .field<&L::direction>("direction")
        .field<&L::rowOrColumn>("rowOrColumn")
        .field<&L::spacingX>("spacingX")
        .field<&L::spacingY>("spacingY")
        .field<&L::itemMoveTime>("itemMoveTime")
        .property(
            "cellTemplate", [](L& l) -> Component* { return l.cellTemplate.get(); },
            [](L& l, Component* rt) { l.cellTemplate = dynamic_cast<RectTransform*>(rt); })
        .method(
            "Init",
            [](L& l, std::int32_t count, L::OnItemChangeDelegate onChange, L::OnItemClickDelegate onClick) {
                // An empty item callback stops here with a Lua argument error, before the view is
                // touched. The click callback has an empty delegate as its default and may be left
                // out.
                if (!onChange) throw LuaArgError("Init needs an item callback");
                // The lambda owns its copies of both delegates, so they can be moved on instead of
                // copied again.
                l.Init(count, std::move(onChange), std::move(onClick));
            },
            defaults(L::OnItemClickDelegate()))
        .method("SetOnFinishInitAction", [](L& l, L::Action a) { l.SetOnFinishInitAction(std::move(a)); })
        .method("SetOnFinishUpdateAction", [](L& l, L::Action a) { l.SetOnFinishUpdateAction(std::move(a)); })
        .method<&L::UpdateList>("UpdateList")
        .method<&L::JumpToIndex>("JumpToIndex", defaults(0.0f))
        .method<&L::GetJumpToIndexPosition>("GetJumpToIndexPosition")
        .method<&L::JumpToEnd>("JumpToEnd", defaults(0.0f))
        .method<&L::MoveItem>("MoveItem")
        .method<&L::MoveItemAction>("MoveItemAction")
        .method<&L::ScaleItemAction>("ScaleItemAction")
        .method<&L::clearMoveItemAction>("clearMoveItemAction")
        .method("OnDragListener", [](L& l, std::optional<Value>) { l.OnDragListener(); }, defaults(std::optional<Value>()));
    // Scripts see the directions as plain ints; the empty tag type serves as the table's C++
    // class.
    ClassBuilder<DirectionNames>(state, "ZqLoopScrollView.Direction")
        .constant("Horizontal", static_cast<int>(D::Horizontal))
        .constant("Vertical", static_cast<int>(D::Vertical));
    ClassBuilder<ItemAnimTypeNames>(state, "ZqLoopScrollView.ItemAnimType")
        .constant("None", static_cast<int>(A::None))
        .constant("BounceFadeIn", static_cast<int>(A::BounceFadeIn))
        .constant("FadeIn", static_cast<int>(A::FadeIn))
        .constant("UnilateralSliding", static_cast<int>(A::UnilateralSliding));
    // The two callback types need separate registrations: one takes the cell pointer by value, the
    // other by const reference, which makes them different C++ types. The template arguments must
    // follow the view's own delegate signatures.
    bindDelegateType<void(ZqCellInfoPtr)>(state, "ZqLoopScrollView.OnItemChangeDelegate");
    bindDelegateType<void(const ZqCellInfoPtr&)>(state, "ZqLoopScrollView.OnItemClickDelegate");

    // A type only: templates and scripts put it on objects.
    ClassBuilder<ZqDraggableItem>(state, "ZqDraggableItem").base<Component>().info();
}

} // namespace zq
