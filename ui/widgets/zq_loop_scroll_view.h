#pragma once
#include "platform/base/delegate.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "ui/widgets/zq_cell.h"
#include "ui/widgets/zq_cell_info.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace zq {

class GameObject;
class RectTransform;
class ScrollRect;
class Transform;
class Tween;
class ZqWork;

// A list or grid of any number of data items in a scroll view that keeps only
// the item objects its viewport needs. It sits on the scroll view's object;
// the content holds one template item and, at run time, copies of it. The
// scripts own the data: Init gives the count and a callback, which the list
// calls whenever an item object is bound to a data index. Objects that scroll
// out go back to a pool (the last returned is reused first; the template is
// never handed out) and are bound again to the indices that scroll in.
//
// The first fill is spread over frames on ZqCoroutineManager (one item every
// one, two or four frames, with an entry animation); later fills reuse the
// slots and objects of the previous layout at once. The scroll check runs on
// every value change of the scroll view and visits only the slots between the
// old and the new visible ranges. Main thread only.
class ZqLoopScrollView : public Component {
public:
    enum class Direction { Horizontal = 0, Vertical = 1 };
    enum class ItemAnimType { None = 0, BounceFadeIn = 1, FadeIn = 2, UnilateralSliding = 3 };
    using OnItemChangeDelegate = Delegate<void(ZqCellInfoPtr)>;
    using OnItemClickDelegate = ZqCell::ClickCallback;
    using Action = Delegate<void()>;
    using Slots = std::vector<std::shared_ptr<ZqCell>>;

    // Settings (the window template's; the scripts reach those they need).
    // Fill item by item over frames with entry animations; cleared after the
    // first completed fill.
    bool listFrameUpdate = true;
    // Stored only.
    bool animOnlyOnce = true;
    ItemAnimType playItemAni = ItemAnimType::BounceFadeIn;
    Ref<Transform> firstArrow, endArrow;
    Direction direction = Direction::Horizontal;
    // Items per row (vertical) or per column (horizontal); below 1 counts as 1.
    std::int32_t rowOrColumn = 1;
    float spacingX = 0, spacingY = 0;
    // The template item; none: the content's first child.
    Ref<RectTransform> cellTemplate;
    // Stored only.
    float itemMoveTime = 0.2f;
    // Start and end anchored positions of the BounceFadeIn body.
    Vector2 itemPos1{0, -5}, itemPos2{0, -1.2f};

    ZqLoopScrollView() = default;
    // Copies (instantiated windows) take the settings; the run-time state
    // starts afresh.
    ZqLoopScrollView(const ZqLoopScrollView& o);
    ~ZqLoopScrollView() override;
    const char* typeName() const override { return "ZqLoopScrollView"; }
    void remapReferences(const ObjectRemap& copies) override;
    void onDestroy() override;

    // (Re)configures the list for dataSourceCount items and queues a fill.
    void Init(std::int32_t dataSourceCount, OnItemChangeDelegate onItemChange,
              OnItemClickDelegate onItemClick = nullptr);
    void SetOnFinishInitAction(Action action) { _onFinishInit = std::move(action); }
    void SetOnFinishUpdateAction(Action action) { _onFinishUpdate = std::move(action); }
    // Calls the item callback again for every bound slot in view, in order.
    void UpdateList();
    void UpdateCell(std::int32_t index);
    void UpdateSize();
    // Scrolls so that the row (column) of index is at the top (left) edge, or
    // to the end when that would pass it; duration > 0 tweens there.
    void JumpToIndex(std::int32_t index, float duration = 0);
    Vector2 GetJumpToIndexPosition(std::int32_t index) const;
    void JumpToEnd(float duration = 0);
    // Moves the bound item at index to the end of the unbroken bound run
    // that begins at it; the items behind move up one slot. Vertical only.
    void MoveItem(std::int32_t index);
    // The same with motion (a slide out and the run rising), holding the
    // move-action lock meanwhile. Vertical only.
    void MoveItemAction(std::int32_t index);
    void ScaleItemAction(std::int32_t index);
    // Resets the lock and lets the scroll view move again.
    void clearMoveItemAction();
    // Shows and hides the arrows by the scroll position (the argument is
    // ignored).
    void OnDragListener(Vector2 value = {});
    // The scroll check (the argument is ignored).
    void ScrollRectListener(Vector2 = {}) { UpdateCheck(); }
    // The entry animation of playItemAni on an item object.
    void PlayItemAni(GameObject& obj);

    // Read-outs for tests and tools.
    const Slots& slots() const { return _listCell; }
    std::int32_t maxCellCount() const { return _maxCellCount; }
    bool hasShowList() const { return _hasShowList; }
    std::uint32_t moveActionFlag() const { return _moveActionFlag; }
    std::size_t poolCount() const { return _poolCellObj.size(); }
    // Item objects made as copies of the template.
    std::int64_t cellsCreated() const { return cellsCreated_; }
    // Slots the scroll checks have visited since the list was made.
    std::int64_t slotsVisited() const { return slotsVisited_; }
    bool is60FrameState() const { return is60FrameState_; }
    float contentLength() const;

private:
    // The settings a layout was made with.
    struct LayoutKey {
        Direction direction = Direction::Horizontal;
        std::int32_t perLine = 1;
        float cellWidth = 0, cellHeight = 0, spacingX = 0, spacingY = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey currentLayoutKey() const {
        return {direction, perLine(), _cellWidth, _cellHeight, spacingX, spacingY};
    }
    static ZqWork fillRoutine(Ref<ZqLoopScrollView> self, std::int32_t count, std::uint64_t generation);
    void UpdateCheck();
    bool IsOutRange(float along) const;
    Vector2 layoutPos(std::int32_t i) const;
    std::int32_t perLine() const;
    ZqCellInfoPtr GetCellInfoFromPool();
    void AddCellInfo2Pool(ZqCellInfoPtr info);
    // Binds or unbinds slot i (also keeps the set of bound slots).
    void bindSlot(std::int32_t i, ZqCellInfoPtr info);
    void callItemChange(const ZqCellInfoPtr& info);
    void dropSlots();
    void scrollTo(Vector2 target, float duration);
    void takeLock();
    void releaseLock();
    // Moves the infos of the run behind index up one slot and the item's into
    // the last slot of the run; returns that slot. Each moved object keeps
    // its place unless place is set (then it goes to its new slot's y).
    std::int32_t reorder(std::int32_t index, bool place, float x);
    // An action's reorder, when its slot still holds its info; -1 (and the
    // action aborted, its lock freed) otherwise.
    static std::int32_t actionReorder(const Ref<ZqLoopScrollView>& self, std::int32_t index,
                                      const ZqCellInfoPtr& info, float x, bool& aborted);
    bool verticalOnly() const;
    void keepTween(std::shared_ptr<Tween> t);

    ScrollRect* _scrollRect = nullptr;
    Ref<ScrollRect> scrollRectRef_;
    Ref<RectTransform> _rectTransViewport, _contentRectTrans;
    float _viewportWidth = 0, _viewportHeight = 0, _contentWidth = 0, _contentHeight = 0;
    float _cellWidth = 0, _cellHeight = 0;
    bool _hasInit = false;
    Slots _listCell;
    bool hasSlotArray_ = false;
    LayoutKey layoutKey_;
    // Changes whenever the slot array is replaced or dropped, so a fill or a
    // scroll check that a callback interrupted stops.
    std::uint64_t slotsGeneration_ = 0;
    // Slots laid out so far (a prefix of the array).
    std::int32_t laidOut_ = 0;
    // Whether every slot sits where the current settings put it, so that the
    // visible range can be worked out instead of walked.
    bool regularLayout_ = true;
    std::set<std::int32_t> bound_;
    bool _hasShowList = false;
    std::int32_t _maxCellCount = -1;
    std::int32_t dataCount_ = 0;
    Action _onFinishInit, _onFinishUpdate;
    OnItemChangeDelegate _onItemChange;
    OnItemClickDelegate _onItemClick;
    bool is60FrameState_ = false;
    std::uint32_t _moveActionFlag = 0;
    std::vector<ZqCellInfoPtr> _poolCellObj;
    std::shared_ptr<Tween> scrollTween_;
    std::vector<std::shared_ptr<Tween>> actionTweens_;
    std::int64_t cellsCreated_ = 0, slotsVisited_ = 0;
    bool warnedRowOrColumn_ = false;
};

} // namespace zq
