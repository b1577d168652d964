/*
 * Shows a long list in a scroll area while only the slots near the viewport hold real objects.
 * Init prepares the scroll rectangle and template, then queues fillRoutine, which builds one slot
 * per data item and binds a pooled object to those in view. Scrolling afterwards goes through
 * UpdateCheck, which returns objects that left the view to the pool and binds them to slots that
 * entered it. _listCell, bound_ and the pool must stay in step, and slotsGeneration_ tells a
 * running loop that a callback has replaced the slots under it. The reorder actions shift bound
 * items between slots and hold a lock that disables scrolling meanwhile.
 */
#include "ui/widgets/zq_loop_scroll_view.h"

#include "core/scheduler/zq_coroutine_manager.h"
#include "core/scheduler/zq_work.h"
#include "core/util/zq_util.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/media/tween.h"
#include "platform/media/tween_manager.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_pose.h"
#include "ui/widgets/zq_list_item_tweens.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <string>

namespace zq {

namespace {

// Logged as an error by verticalOnly() when a move or scale action is asked of a horizontal list.
constexpr const char* kVerticalOnly = "ZqLoopScrollView 暂不支持水平的!";

// A null or already destroyed object is skipped, so callers can pass a reference's current value
// without checking it.
void setShown(GameObject* g, bool on) {
    if (g && !g->destroyed()) g->setActive(on);
}
void setShown(Transform* t, bool on) {
    if (t) setShown(&t->gameObject(), on);
}

// Local position zero, rotation identity, scale one, as the device's
// transform would take them (a UI object's rectangle moves with it).
void localNormalize(Transform& t) {
    UiPose::setLocalPosition(t, {0, 0, 0});
    t.setLocalRotation(Quaternion::identity());
    t.setLocalScale({1, 1, 1});
}

// The flag picks the axis: true sets the width, false the height.
void setSize(RectTransform& rt, Vector2 size) {
    rt.setSizeWithCurrentAnchors(true, size.x);
    rt.setSizeWithCurrentAnchors(false, size.y);
}

} // namespace

// Takes over the settings only. Slots, pool, callbacks, tweens and the init state are not copied,
// so a cloned list needs its own Init before it shows anything.
ZqLoopScrollView::ZqLoopScrollView(const ZqLoopScrollView& o)
    : Component(o), listFrameUpdate(o.listFrameUpdate), animOnlyOnce(o.animOnlyOnce), playItemAni(o.playItemAni),
      firstArrow(o.firstArrow), endArrow(o.endArrow), direction(o.direction), rowOrColumn(o.rowOrColumn),
      spacingX(o.spacingX), spacingY(o.spacingY), cellTemplate(o.cellTemplate), itemMoveTime(o.itemMoveTime),
      itemPos1(o.itemPos1), itemPos2(o.itemPos2) {}

ZqLoopScrollView::~ZqLoopScrollView() = default;

// Covers the three object references that the copy constructor takes over. A new reference field
// has to be added in both places, or the clone keeps using the source's object.
void ZqLoopScrollView::remapReferences(const ObjectRemap& copies) {
    copies.apply(firstArrow);
    copies.apply(endArrow);
    copies.apply(cellTemplate);
}

// The callbacks go first, then the queued fill, which is found by the same owner pointer that Init
// passed to EnqueueWork. The tweens are killed because the manager would otherwise go on driving
// them after the list is gone.
void ZqLoopScrollView::onDestroy() {
    _onItemChange = nullptr;
    _onItemClick = nullptr;
    _onFinishInit = nullptr;
    _onFinishUpdate = nullptr;
    if (ZqCoroutineManager* runner = ZqCoroutineManager::Instance()) runner->CancelWork(this);
    if (scrollTween_) scrollTween_->Kill();
    for (auto& t : actionTweens_) t->Kill();
    actionTweens_.clear();
}

// Items per line, at least 1. The result is used as a divisor in layoutPos, the fill and the jump
// target, so a setting of 0 must not get through.
std::int32_t ZqLoopScrollView::perLine() const {
    if (rowOrColumn >= 1) return rowOrColumn;
    if (!warnedRowOrColumn_) {
        // The warning is given once per list, since this runs for each slot laid out; the cast
        // lets a const method remember that.
        const_cast<ZqLoopScrollView*>(this)->warnedRowOrColumn_ = true;
        EngineLog::instance().write(LogLevel::Warning,
                                    "ZqLoopScrollView: rowOrColumn " + std::to_string(rowOrColumn) +
                                        " is below 1; it counts as 1",
                                    gameObject().name());
    }
    return 1;
}

Vector2 ZqLoopScrollView::layoutPos(std::int32_t i) const {
    std::int32_t r = perLine();
    float line = static_cast<float>(i / r), place = static_cast<float>(i % r);
    if (direction == Direction::Vertical)
        return {place * _cellWidth + place * spacingX, -(line * _cellHeight + line * spacingY)};
    return {line * _cellWidth + line * spacingX, -(place * _cellHeight + place * spacingY)};
}

// Tells whether a slot lies outside the viewport, from its offset along the scroll axis plus the
// content's current offset. With a cell height of 50 and a viewport of 400, a vertical slot counts
// as visible while the sum is between -400 and 50, both ends included.
bool ZqLoopScrollView::IsOutRange(float along) const {
    RectTransform* content = _contentRectTrans.get();
    RectTransform* view = _rectTransViewport.get();
    // Without both rectangles everything counts as out of view, so nothing gets bound.
    if (!content || !view) return true;
    if (direction == Direction::Vertical) {
        float y = content->anchoredPosition().y + along;
        return y > _cellHeight || y < -view->rect().height;
    }
    float x = content->anchoredPosition().x + along;
    return x < -_cellWidth || x > view->rect().width;
}

// The length computed from the item count, which can be shorter than the content rectangle because
// the fill stretches that to at least the viewport.
float ZqLoopScrollView::contentLength() const {
    return direction == Direction::Vertical ? _contentHeight : _contentWidth;
}

bool ZqLoopScrollView::verticalOnly() const {
    if (direction == Direction::Vertical) return true;
    EngineLog::instance().write(LogLevel::Error, kVerticalOnly, gameObject().name());
    return false;
}

// Holds a running tween so that onDestroy can kill it. Finished ones are removed on each call,
// which keeps the list from growing with every action.
void ZqLoopScrollView::keepTween(std::shared_ptr<Tween> t) {
    if (!t) return;
    std::erase_if(actionTweens_, [](const std::shared_ptr<Tween>& x) { return !x->isActive(); });
    actionTweens_.push_back(std::move(t));
}

// ---- pool and slots ----

void ZqLoopScrollView::AddCellInfo2Pool(ZqCellInfoPtr info) {
    if (!info) return;
    setShown(info->obj.get(), false);
    _poolCellObj.push_back(std::move(info));
}

// Takes the most recently pooled info, or makes a new one by copying the template. The result is
// non-null, but its obj is empty when the template is gone, so callers test obj before using it.
ZqCellInfoPtr ZqLoopScrollView::GetCellInfoFromPool() {
    ZqCellInfoPtr info;
    // The bottom entry is the template's own: it is copied, never handed out.
    while (!info && _poolCellObj.size() >= 2) {
        info = std::move(_poolCellObj.back());
        _poolCellObj.pop_back();
        if (info && !info->obj) info.reset(); // its object went elsewhere: dropped
    }
    RectTransform* content = _contentRectTrans.get();
    if (!info) {
        info = std::make_shared<ZqCellInfo>();
        if (RectTransform* tpl = cellTemplate.get()) {
            info->obj = &instantiate(tpl->gameObject(), content ? &content->transform() : nullptr);
            ++cellsCreated_;
        }
    }
    if (GameObject* obj = info->obj.get()) {
        // The object may have been given another parent while it was in use. False keeps its local
        // values rather than its place on screen.
        if (content && obj->transform().parent() != &content->transform())
            obj->transform().setParent(&content->transform(), false);
        // An animation may have left the object shrunk or shifted, as ScaleItemAction does when it
        // scales an item to zero.
        localNormalize(obj->transform());
    }
    return info;
}

void ZqLoopScrollView::bindSlot(std::int32_t i, ZqCellInfoPtr info) {
    auto& cell = _listCell[static_cast<std::size_t>(i)];
    if (info) bound_.insert(i);
    else bound_.erase(i);
    cell->SetInfo(std::move(info), _scrollRect ? scrollRectRef_.get() : nullptr, _onItemClick);
}

// Hands an item to the user's callback. A std::exception is logged and swallowed so that one bad
// item does not stop a fill or a scroll check. The callback may destroy the list or start it over,
// so loops test both the list reference and slotsGeneration_ after this call.
void ZqLoopScrollView::callItemChange(const ZqCellInfoPtr& info) {
    if (!info || !info->obj || !_onItemChange) return;
    // A copy: the callback may replace the list's own (Init from a callback).
    OnItemChangeDelegate cb = _onItemChange;
    try {
        cb(info);
    } catch (const std::exception& e) {
        EngineLog::instance().write(LogLevel::Error,
                                    "ZqLoopScrollView: the item callback failed for index " +
                                        std::to_string(info->index) + ": " + e.what(),
                                    gameObject().name());
    }
}

// Forgets the slots without pooling their objects; the caller has to do that first. Raising the
// generation makes any loop still on the stack stop at its next check.
void ZqLoopScrollView::dropSlots() {
    _listCell.clear();
    bound_.clear();
    laidOut_ = 0;
    hasSlotArray_ = false;
    ++slotsGeneration_;
}

// ---- Init and the fill ----

void ZqLoopScrollView::Init(std::int32_t dataSourceCount, OnItemChangeDelegate onItemChange,
                            OnItemClickDelegate onItemClick) {
    // Both callbacks are replaced on each call, so a refill can bring new ones while the one-time
    // setup below is skipped.
    _onItemChange = std::move(onItemChange);
    _onItemClick = std::move(onItemClick);
    if (!_hasInit) {
        _scrollRect = gameObject().getComponent<ScrollRect>();
        scrollRectRef_ = _scrollRect;
        _rectTransViewport = gameObject().getComponent<RectTransform>();
        RectTransform* content = _scrollRect ? _scrollRect->content.get() : nullptr;
        // With no template assigned, the first child of the content serves as one.
        if (!cellTemplate && content && content->transform().childCount() > 0)
            cellTemplate = content->transform().getChild(0).gameObject().getComponent<RectTransform>();
        const char* missing = !_scrollRect              ? "a ScrollRect"
                              : !content                ? "a content rectangle"
                              : !_rectTransViewport     ? "a rectangle"
                              : !cellTemplate           ? "a template item"
                                                        : nullptr;
        // _hasInit stays false here, so a later Init tries the whole setup again once the missing
        // piece exists.
        if (missing) {
            EngineLog::instance().write(LogLevel::Error,
                                        std::string("ZqLoopScrollView: the list has no ") + missing +
                                            "; nothing is filled",
                                        gameObject().name());
            return;
        }
        _scrollRect->horizontal = direction == Direction::Horizontal;
        _scrollRect->vertical = direction == Direction::Vertical;
        // Listeners added to this scroll rectangle before the first Init are lost here.
        _scrollRect->onValueChanged.RemoveAllListeners();
        // The listeners hold a reference that reads as null once the list is destroyed, because
        // the scroll rectangle can still fire after that.
        Ref<ZqLoopScrollView> self(this);
        _scrollRect->onValueChanged.AddListener([self](Vector2 v) {
            if (ZqLoopScrollView* l = self.get()) l->ScrollRectListener(v);
        });
        if (firstArrow || endArrow) {
            _scrollRect->onValueChanged.AddListener([self](Vector2 v) {
                if (ZqLoopScrollView* l = self.get()) l->OnDragListener(v);
            });
            OnDragListener();
        }
        _contentRectTrans = content;
        // The template becomes the bottom pool entry, which GetCellInfoFromPool leaves in place,
        // and it is hidden by being pooled.
        auto tplInfo = std::make_shared<ZqCellInfo>();
        tplInfo->obj = &cellTemplate->gameObject();
        AddCellInfo2Pool(tplInfo);
        RectTransform& tpl = *cellTemplate;
        // Pivot and anchors at the top left make the anchored position equal to the value
        // layoutPos returns. Copies inherit this from the template.
        tpl.setPivot({0, 1});
        tpl.setAnchorMin({0, 1});
        tpl.setAnchorMax({0, 1});
        tpl.setAnchoredPosition({0, 0});
        _cellHeight = tpl.rect().height;
        _cellWidth = tpl.rect().width;
        UpdateSize();
        _contentHeight = content->rect().height;
        _contentWidth = content->rect().width;
        // IsOutRange adds the content's anchored position to a slot's offset, which only works
        // with the content anchored at the top left as well.
        content->setPivot({0, 1});
        content->setAnchorMin({0, 1});
        content->setAnchorMax({0, 1});
        _hasInit = true;
    } else if (!_hasShowList && hasSlotArray_) {
        // The first fill is under way: it is dropped and the list starts over
        // without frames.
        if (ZqCoroutineManager* runner = ZqCoroutineManager::Instance()) runner->CancelWork(this);
        // Objects already bound by the unfinished fill go back to the pool. The info is copied out
        // before SetInfo clears the slot's hold on it.
        for (std::int32_t i : std::vector<std::int32_t>(bound_.begin(), bound_.end())) {
            auto& cell = _listCell[static_cast<std::size_t>(i)];
            ZqCellInfoPtr info = cell->info;
            cell->SetInfo(nullptr, nullptr, nullptr);
            AddCellInfo2Pool(std::move(info));
        }
        // The new fill then runs through without yielding between items.
        listFrameUpdate = false;
        dropSlots();
    }
    // Called from a copy, since the callback may assign a new _onFinishInit while it runs.
    if (_onFinishInit) {
        Action a = _onFinishInit;
        a();
    }
    // Work is queued under this list as its owner, the key by which CancelWork finds it.
    if (ZqCoroutineManager* runner = ZqCoroutineManager::Instance())
        runner->EnqueueWork(fillRoutine(Ref<ZqLoopScrollView>(this), dataSourceCount, slotsGeneration_), this);
    else
        EngineLog::instance().write(LogLevel::Error, "ZqLoopScrollView: no ZqCoroutineManager runs the fill",
                                    gameObject().name());
}

// Sizes the content, lays out count slots and binds those in view. A first fill creates all slots;
// a refill keeps the slots both sizes share and runs the item callback again for those in view.
// The list is passed as a reference and not as this, because the coroutine can be resumed after
// the list has died.
ZqWork ZqLoopScrollView::fillRoutine(Ref<ZqLoopScrollView> ref, std::int32_t count, std::uint64_t) {
    // Re-read after every yield: the list may be gone (its destroy cancels
    // this routine, but a runner outliving it must not touch it).
    ZqLoopScrollView* self = ref.get();
    auto cancel = [&] {
        if (ZqCoroutineManager* runner = ZqCoroutineManager::Instance()) runner->CancelWork(self);
    };
    if (!self) co_return;
    if (!self->_rectTransViewport) {
        cancel();
        co_return;
    }
    RectTransform* content = self->_contentRectTrans.get();
    if (!content) {
        cancel();
        co_return;
    }
    count = std::max(0, count);
    self->dataCount_ = count;
    self->is60FrameState_ = ZqUtil::GetFrameState();
    const std::int32_t r = self->perLine();
    // A partly filled last line still takes a full line: 10 items at 3 per line give 4 lines.
    const float lines = std::ceil(static_cast<float>(count) / static_cast<float>(r));
    if (self->direction == Direction::Vertical) {
        // With 4 lines of 50 plus 5 spacing this is 220. In a viewport of 400 the rectangle
        // becomes 400 high while _contentHeight stays 220, and that difference is what JumpToIndex
        // and the arrows rely on for short lists.
        float h = (self->spacingY + self->_cellHeight) * lines;
        setSize(*content, {content->rect().width, std::max(h, self->_rectTransViewport->rect().height)});
        self->_contentHeight = h;
    } else {
        float w = (self->spacingX + self->_cellWidth) * lines;
        setSize(*content, {std::max(w, self->_rectTransViewport->rect().width), content->rect().height});
        self->_contentWidth = w;
    }
    if (self->listFrameUpdate) {
        // Lets one frame pass between resizing the content and placing items in it.
        co_yield nullptr;
        if (!(self = ref.get())) co_return;
    }

    const bool refill = self->_hasShowList;
    std::int32_t lastEnd = 0;
    // The old slots are moved out, and those that survive are put back one by one below.
    Slots old = std::move(self->_listCell);
    if (refill) {
        // Slots below lastEnd are kept. Going from 10 items to 6 gives 6, and slots 6 to 9 release
        // their objects here; going from 10 to 15 gives 10, and slots 10 to 14 are created in the
        // loop.
        lastEnd = std::min(count, self->_maxCellCount);
        for (std::size_t i = static_cast<std::size_t>(lastEnd); i < old.size(); ++i)
            if (old[i] && old[i]->info) {
                ZqCellInfoPtr info = old[i]->info;
                old[i]->SetInfo(nullptr, nullptr, nullptr);
                self->bound_.erase(static_cast<std::int32_t>(i));
                self->AddCellInfo2Pool(std::move(info));
            }
    } else {
        self->bound_.clear();
    }
    const LayoutKey key = self->currentLayoutKey();
    // Kept slots retain their old positions, so after a change of cell size, spacing or direction
    // old and new positions are mixed. UpdateCheck may then no longer compute which slots are in
    // view and walks all of them, until a fill keeps no old slot.
    self->regularLayout_ = !refill || lastEnd == 0 || (self->regularLayout_ && self->layoutKey_ == key);
    self->layoutKey_ = key;
    self->_listCell.assign(static_cast<std::size_t>(count), nullptr);
    self->hasSlotArray_ = true;
    self->laidOut_ = 0;
    // From here on, a changed number means that someone else has replaced the slots, and this fill
    // must end.
    const std::uint64_t generation = ++self->slotsGeneration_;
    ScrollRect* view = self->scrollRectRef_.get();

    for (std::int32_t i = 0; i < count; ++i) {
        if (!refill || i >= lastEnd) {
            auto cell = std::make_shared<ZqCell>();
            cell->pos = self->layoutPos(i);
            if (!self->_rectTransViewport) {
                cancel();
                co_return;
            }
            const float along = self->direction == Direction::Vertical ? cell->pos.y : cell->pos.x;
            self->_listCell[static_cast<std::size_t>(i)] = cell;
            // Raised slot by slot, so that a scroll between two frames of the fill makes
            // UpdateCheck look only at slots that exist.
            self->laidOut_ = i + 1;
            // A slot out of view has a position but no object; UpdateCheck binds one when it
            // scrolls in.
            if (self->IsOutRange(along)) continue;
            ZqCellInfoPtr info = self->GetCellInfoFromPool();
            if (GameObject* obj = info->obj.get()) {
                if (auto* rt = obj->getComponent<RectTransform>()) rt->setAnchoredPosition(cell->pos);
                obj->setName(std::to_string(i));
                info->index = i;
                obj->setActive(true);
                if (self->listFrameUpdate && self->playItemAni != ItemAnimType::None) self->PlayItemAni(*obj);
            }
            info->index = i;
            // Recorded before the callback runs, so a callback that restarts the list finds this
            // slot in bound_ and its object is returned to the pool.
            self->bound_.insert(i);
            cell->SetInfo(info, view, self->_onItemClick);
            self->callItemChange(info);
            // The callback may have destroyed the list, in which case self must not be touched
            // again.
            if (!(self = ref.get()) || self->slotsGeneration_ != generation) co_return;
            if (self->listFrameUpdate) {
                // Frames to wait before the next item. The count doubles when GetFrameState
                // reported true, and the bounce animation waits half as long as the others: 2 or 1
                // frames against 4 or 2.
                int waits = self->playItemAni == ItemAnimType::BounceFadeIn ? (self->is60FrameState_ ? 2 : 1)
                                                                            : (self->is60FrameState_ ? 4 : 2);
                for (int w = 0; w < waits; ++w) {
                    co_yield nullptr;
                    if (!(self = ref.get()) || self->slotsGeneration_ != generation) co_return;
                }
            }
        } else {
            std::shared_ptr<ZqCell> cell = static_cast<std::size_t>(i) < old.size() ? old[i] : nullptr;
            if (!cell) co_return; // the previous layout is broken: the fill ends unfinished
            if (!self->_rectTransViewport) {
                cancel();
                co_return;
            }
            self->_listCell[static_cast<std::size_t>(i)] = cell;
            self->laidOut_ = i + 1;
            const float along = self->direction == Direction::Vertical ? cell->pos.y : cell->pos.x;
            // The refill may find a kept slot out of view; its object is released so that later
            // slots can reuse it.
            if (self->IsOutRange(along)) {
                if (ZqCellInfoPtr info = cell->info) {
                    cell->SetInfo(nullptr, nullptr, nullptr);
                    self->bound_.erase(i);
                    self->AddCellInfo2Pool(std::move(info));
                }
                continue;
            }
            ZqCellInfoPtr info = cell->info;
            if (info) {
                if (GameObject* obj = info->obj.get()) {
                    // The slot's own position is restored, as a move or an animation may have left
                    // the object elsewhere.
                    if (auto* rt = obj->getComponent<RectTransform>()) rt->setAnchoredPosition(cell->pos);
                    obj->setName(std::to_string(i));
                }
            } else {
                info = self->GetCellInfoFromPool();
                if (GameObject* obj = info->obj.get()) {
                    if (auto* rt = obj->getComponent<RectTransform>()) rt->setAnchoredPosition(cell->pos);
                    obj->setName(std::to_string(i));
                }
                info->index = i;
                self->bound_.insert(i);
                cell->SetInfo(info, view, self->_onItemClick);
            }
            setShown(info->obj.get(), true);
            // Runs for slots that were already bound too, which is how a refill shows changed data
            // under an unchanged index.
            self->callItemChange(info);
            if (!(self = ref.get()) || self->slotsGeneration_ != generation) co_return;
        }
    }
    // Set only when the fill has run to its end. Until then Init treats the fill as still under
    // way, and reorder works with the previous limit.
    self->_maxCellCount = count;
    self->_hasShowList = true;
    self->OnDragListener();
    // Spreading over frames applies to the first completed fill; later refills run in one go.
    self->listFrameUpdate = false;
    if (self->_onFinishUpdate) {
        Action a = self->_onFinishUpdate;
        a();
    }
}

// ---- the scroll check ----

void ZqLoopScrollView::UpdateCheck() {
    if (!hasSlotArray_) return;
    RectTransform* content = _contentRectTrans.get();
    RectTransform* viewRect = _rectTransViewport.get();
    if (!content || !viewRect) return;
    const std::int32_t n = laidOut_;
    if (n <= 0) return;
    // The slots to visit, in index order: those bound now and those that may
    // be in view now. Every other slot is unbound and out of view, so the
    // walk over all slots would do nothing there.
    std::vector<std::int32_t> visit;
    // The computation below needs positions on an even grid, which a refill with changed layout
    // values does not give.
    bool walkAll = !regularLayout_;
    if (!walkAll) {
        const LayoutKey& k = layoutKey_;
        const bool vertical = k.direction == Direction::Vertical;
        const double step = vertical ? double(k.cellHeight) + k.spacingY : double(k.cellWidth) + k.spacingX;
        const double a = vertical ? content->anchoredPosition().y : content->anchoredPosition().x;
        // lo and hi are the slot offsets, as distances from the content's start, that IsOutRange
        // would accept. With step 55, cell height 50, viewport 400 and the content scrolled by
        // 110, they are 60 and 510.
        const double lo = vertical ? a - _cellHeight : -a - _cellWidth;
        const double hi = vertical ? a + viewRect->rect().height : viewRect->rect().width - a;
        // A zero or negative step, or an offset that is not finite, gives no usable line number,
        // so all slots are walked instead.
        if (!(step > 0) || !std::isfinite(lo) || !std::isfinite(hi)) {
            walkAll = true;
        } else {
            const double lines = std::ceil(double(n) / k.perLine);
            double first = std::max(0.0, std::floor(lo / step) - 1);
            double last = std::min(lines - 1, std::ceil(hi / step) + 1);
            if (first <= last) {
                auto from = static_cast<std::int32_t>(first) * k.perLine;
                // Computed in 64 bits, so the end of the last line cannot overflow before it is
                // limited to n - 1.
                auto to = std::min<std::int64_t>(n - 1, (static_cast<std::int64_t>(last) + 1) * k.perLine - 1);
                for (std::int64_t i = from; i <= to; ++i) visit.push_back(static_cast<std::int32_t>(i));
            }
            std::vector<std::int32_t> merged;
            merged.reserve(visit.size() + bound_.size());
            // Bound slots are included because a fast scroll can take them far outside the
            // computed lines, and they still have to be released. Those at n or above are cut off,
            // and the union stays sorted without duplicates.
            std::set_union(visit.begin(), visit.end(), bound_.begin(), bound_.lower_bound(n),
                           std::back_inserter(merged));
            visit = std::move(merged);
        }
    }
    if (walkAll) {
        visit.resize(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) visit[static_cast<std::size_t>(i)] = i;
    }
    const std::uint64_t generation = slotsGeneration_;
    Ref<ZqLoopScrollView> self(this);
    ScrollRect* view = scrollRectRef_.get();
    for (std::int32_t i : visit) {
        ++slotsVisited_;
        auto& cell = _listCell[static_cast<std::size_t>(i)];
        if (!cell) break;
        const bool out = IsOutRange(direction == Direction::Vertical ? cell->pos.y : cell->pos.x);
        // The info is copied before SetInfo clears it, and the slot leaves bound_ before its
        // object becomes available to others.
        if (out && cell->info) {
            ZqCellInfoPtr info = cell->info;
            cell->SetInfo(nullptr, nullptr, nullptr);
            bound_.erase(i);
            AddCellInfo2Pool(std::move(info));
        } else if (!out && !cell->info) {
            ZqCellInfoPtr info = GetCellInfoFromPool();
            if (GameObject* obj = info->obj.get()) {
                UiPose::setLocalPosition(obj->transform(), {cell->pos.x, cell->pos.y, 0});
                obj->setName(std::to_string(i));
            }
            info->index = i;
            bound_.insert(i);
            // The callback may clear _listCell; this copy keeps the slot alive, which the
            // reference cell would not.
            std::shared_ptr<ZqCell> keep = cell;
            keep->SetInfo(info, view, _onItemClick);
            callItemChange(info);
            // The order matters: self is tested first, because slotsGeneration_ belongs to a list
            // that may be gone.
            if (!self || slotsGeneration_ != generation) return;
            // The object appears only after the callback has filled it, so the previous item's
            // content does not flash up.
            setShown(info->obj.get(), true);
        }
    }
}

// ---- refresh, size, jumps, arrows ----

void ZqLoopScrollView::UpdateList() {
    // Works on a copy of bound_, since a callback can change it; the check in the loop covers a
    // list that got shorter.
    for (std::int32_t i : std::vector<std::int32_t>(bound_.begin(), bound_.end())) {
        if (static_cast<std::size_t>(i) >= _listCell.size()) break;
        UpdateCell(i);
    }
}

// Does nothing for an index outside the list, an unbound slot or one out of view. Such a slot gets
// its callback when it is next bound.
void ZqLoopScrollView::UpdateCell(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _listCell.size()) return;
    auto cell = _listCell[static_cast<std::size_t>(index)];
    if (!cell || !cell->info) return;
    if (IsOutRange(direction == Direction::Vertical ? cell->pos.y : cell->pos.x)) return;
    callItemChange(cell->info);
}

// Stores the viewport size that the jumps use. IsOutRange reads the live rectangle instead, so
// after the viewport is resized this has to be called for the jumps to land correctly.
void ZqLoopScrollView::UpdateSize() {
    if (RectTransform* v = _rectTransViewport.get()) {
        _viewportWidth = v->rect().width;
        _viewportHeight = v->rect().height;
    }
}

Vector2 ZqLoopScrollView::GetJumpToIndexPosition(std::int32_t index) const {
    std::int32_t line = index / perLine();
    if (direction == Direction::Vertical)
        return {0, (_cellHeight + spacingY) * static_cast<float>(line)};
    return {-(_cellWidth + spacingX) * static_cast<float>(line), 0};
}

void ZqLoopScrollView::JumpToIndex(std::int32_t index, float duration) {
    // Leftover scroll momentum would otherwise carry the content away from the target.
    if (ScrollRect* sr = scrollRectRef_.get()) sr->StopMovement();
    Vector2 target = GetJumpToIndexPosition(index);
    if (direction == Direction::Vertical) {
        // A target past the last full view goes to the end instead: with a length of 1100 and a
        // viewport of 400, anything above 700. If the items are shorter than the viewport the
        // limit is negative, so even index 0 takes this path, and JumpToEnd then lands at 0.
        if (target.y > _contentHeight - _viewportHeight) JumpToEnd(duration);
        else scrollTo(target, duration);
    } else {
        if (-target.x > _contentWidth - _viewportWidth) JumpToEnd(duration);
        else scrollTo(target, duration);
    }
}

// Uses the real rectangle, which is at least as long as the viewport after a fill, so the target
// does not go past the start for a short list.
void ZqLoopScrollView::JumpToEnd(float duration) {
    RectTransform* content = _contentRectTrans.get();
    if (!content) return;
    if (direction == Direction::Vertical) scrollTo({0, content->rect().height - _viewportHeight}, duration);
    else scrollTo({_viewportWidth - content->rect().width, 0}, duration);
}

// Moves the content to the target, by a tween when duration is above 0 and a tween manager exists,
// otherwise at once. An earlier jump is killed first, as two tweens would pull on the same
// position.
void ZqLoopScrollView::scrollTo(Vector2 target, float duration) {
    RectTransform* content = _contentRectTrans.get();
    if (!content) return;
    if (scrollTween_) scrollTween_->Kill();
    scrollTween_.reset();
    // The cross axis is put back to 0 before the move starts.
    if (direction == Direction::Vertical) content->setAnchoredPosition({0, content->anchoredPosition().y});
    else content->setAnchoredPosition({content->anchoredPosition().x, 0});
    TweenManager* tm = TweenManager::current();
    if (duration > 0 && tm) scrollTween_ = tm->DOAnchorPos(*content, target, duration);
    else content->setAnchoredPosition(target);
}

// Chooses the arrows from the scroll position. At 0.95 only endArrow shows, at 0.05 only
// firstArrow, and in between both. When less than 10 units can be scrolled, both are hidden.
void ZqLoopScrollView::OnDragListener(Vector2) {
    ScrollRect* sr = scrollRectRef_.get();
    RectTransform* view = _rectTransViewport.get();
    if (!sr) return;
    const bool vertical = direction == Direction::Vertical;
    double position = vertical ? sr->verticalNormalizedPosition() : sr->horizontalNormalizedPosition();
    float own = view ? (vertical ? view->rect().height : view->rect().width) : 0;
    float extent = contentLength() - own;
    bool first = true, end = true;
    if (extent < 10) first = end = false;
    else if (position >= 0.9) first = false;
    else if (position <= 0.1) end = false;
    setShown(firstArrow.get(), first);
    setShown(endArrow.get(), end);
}

// ---- moves and the lock ----

void ZqLoopScrollView::takeLock() {
    ++_moveActionFlag;
    if (ScrollRect* sr = scrollRectRef_.get()) sr->setEnabled(false);
}

void ZqLoopScrollView::releaseLock() {
    // At 0 (after clearMoveItemAction) a late release changes nothing.
    if (_moveActionFlag == 0) return;
    // With two actions overlapping, the first to finish leaves scrolling off and the second turns
    // it on again.
    if (--_moveActionFlag == 0)
        if (ScrollRect* sr = scrollRectRef_.get()) sr->setEnabled(true);
}

// Gives scrolling back at once, whatever the number of actions still counted.
void ZqLoopScrollView::clearMoveItemAction() {
    _moveActionFlag = 0;
    if (ScrollRect* sr = scrollRectRef_.get()) sr->setEnabled(true);
}

// Takes the item at index out and puts it behind the bound items that follow it, each of which
// moves down one slot. With slots 3 to 6 bound and index 4, item 5 goes to 4, 6 to 5 and the
// chosen one to 6, which is returned. The same slots stay bound, so bound_ needs no change.
// Returns -1 if a callback destroyed the list or replaced its slots. The caller must have checked
// that index is bound.
std::int32_t ZqLoopScrollView::reorder(std::int32_t index, bool place, float x) {
    const std::uint64_t generation = slotsGeneration_;
    Ref<ZqLoopScrollView> self(this);
    // Held here because its slot is overwritten by the first shift.
    ZqCellInfoPtr moved = _listCell[static_cast<std::size_t>(index)]->info;
    auto assign = [&](std::int32_t p, const ZqCellInfoPtr& info) {
        if (GameObject* obj = info->obj.get()) obj->setName(std::to_string(p));
        info->index = p;
        _listCell[static_cast<std::size_t>(p)]->info = info;
        callItemChange(info);
        if (!self || slotsGeneration_ != generation) return false;
        // Without place the objects stay where they are on screen, and the action's animation
        // moves them afterwards.
        if (place)
            if (GameObject* obj = info->obj.get())
                UiPose::setLocalPosition(obj->transform(),
                                         {x, _listCell[static_cast<std::size_t>(p)]->pos.y, 0});
        return true;
    };
    std::int32_t p = index;
    auto next = [&](std::int32_t q) -> ZqCellInfoPtr {
        if (q >= _maxCellCount || static_cast<std::size_t>(q) >= _listCell.size()) return nullptr;
        auto& c = _listCell[static_cast<std::size_t>(q)];
        return c ? c->info : nullptr;
    };
    while (p < _maxCellCount - 1) {
        ZqCellInfoPtr n = next(p + 1);
        // The shift ends at the first unbound slot, so the chosen item lands at the end of the
        // bound run and not at the end of the data.
        if (!n) break;
        if (!assign(p, n)) return -1;
        ++p;
    }
    if (!assign(p, moved)) return -1;
    return p;
}

namespace {
// The bound info of a slot, when index names one.
ZqCellInfoPtr boundInfo(const ZqLoopScrollView::Slots& slots, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= slots.size()) return nullptr;
    auto& c = slots[static_cast<std::size_t>(index)];
    if (!c || !c->info || !c->info->obj) return nullptr;
    return c->info;
}
} // namespace

// The reorder step of an animated action, run some time after the action began. It goes on only if
// the slot still holds the same info. On failure it sets aborted and frees the lock itself, so the
// sequence's last callback must not free it again.
std::int32_t ZqLoopScrollView::actionReorder(const Ref<ZqLoopScrollView>& self, std::int32_t index,
                                             const ZqCellInfoPtr& info, float x, bool& aborted) {
    ZqLoopScrollView* l = self.get();
    if (!l) return -1;
    // A refill may have moved the item elsewhere meanwhile, or a callback
    // replaced the slots: the action ends there and frees its lock.
    std::int32_t p = boundInfo(l->_listCell, index) == info ? l->reorder(index, false, x) : -1;
    if (p < 0) {
        aborted = true;
        // Read again, because a callback inside reorder may have destroyed the list.
        if ((l = self.get())) l->releaseLock();
    }
    return p;
}

// Reorders at once, without animation or lock. The chosen item's x is used for all the items that
// are placed again.
void ZqLoopScrollView::MoveItem(std::int32_t index) {
    if (!verticalOnly()) return;
    ZqCellInfoPtr info = boundInfo(_listCell, index);
    if (!info) return;
    float x = UiPose::localPosition(info->obj->transform()).x;
    reorder(index, true, x);
}

// Animated version of MoveItem: the item nudges right, slides left while fading out, the slots are
// reordered, and the items then rise into place. The lock is held from here until the last
// callback. Without a bound item or a tween manager nothing happens and no lock is taken.
void ZqLoopScrollView::MoveItemAction(std::int32_t index) {
    if (!verticalOnly()) return;
    ZqCellInfoPtr info = boundInfo(_listCell, index);
    TweenManager* tm = TweenManager::current();
    if (!info || !tm) return;
    takeLock();
    const float t1 = 0.15f, t2 = 0.23f;
    // Height of one line; the items start this far below their slots and Rise is given the same
    // distance.
    const float delY = (cellTemplate ? cellTemplate->rect().height : _cellHeight) + spacingY;
    // The callbacks run later, so item, canvas group and list are held by references that are
    // tested again at each step.
    Ref<Transform> item(&info->obj->transform());
    const float x = UiPose::localPosition(*item).x;
    const float dt = Engine::current().time().unscaledDeltaTime();
    Transform* bodyT = ZqListItemTweens::Body(*info->obj);
    Ref<CanvasGroup> cg(bodyT ? bodyT->gameObject().getComponent<CanvasGroup>() : nullptr);
    Ref<ZqLoopScrollView> self(this);
    // Shared between the callbacks, so that a failed reorder makes the later steps do nothing.
    auto aborted = std::make_shared<bool>(false);
    auto seq = std::make_shared<Sequence>();
    seq->AppendCallback([item, cg, x, t1] {
        TweenManager* m = TweenManager::current();
        if (!m) return;
        if (Transform* t = item.get()) m->DOLocalMoveX(*t, x + 36, t1);
        if (CanvasGroup* g = cg.get()) m->DOFade(*g, 0.8f, t1);
    });
    // The tweens started in a callback are not part of the sequence, so an interval has to cover
    // their time. Two frames are added: at 0.02 s per frame this waits 0.15 + 0.04 = 0.19 s.
    seq->AppendInterval(t1 + 2 * dt);
    seq->AppendCallback([item, cg, x, t2] {
        TweenManager* m = TweenManager::current();
        if (!m) return;
        if (Transform* t = item.get()) m->DOLocalMoveX(*t, x - 54, t2);
        if (CanvasGroup* g = cg.get()) m->DOFade(*g, 0, t2);
    });
    seq->AppendInterval(t2 + 2 * dt);
    seq->AppendCallback([self, info, index, item, cg, x, delY, aborted] {
        std::int32_t p = actionReorder(self, index, info, x, *aborted);
        ZqLoopScrollView* l = self.get();
        if (p < 0 || !l) return;
        // The item reappears one line below its new slot, in step with the shifted items, which
        // also still stand below theirs.
        if (Transform* t = item.get())
            UiPose::setLocalPosition(*t, {x, l->_listCell[static_cast<std::size_t>(p)]->pos.y - delY, 0});
        if (CanvasGroup* g = cg.get()) g->alpha = 1;
    });
    seq->AppendInterval(2 * dt);
    seq->AppendCallback([self, index, delY, aborted] {
        ZqLoopScrollView* l = self.get();
        if (!l || *aborted) return;
        // Covers the slots from index to the end of the bound run, the same ones reorder changed.
        for (std::size_t i = static_cast<std::size_t>(index); i < l->_listCell.size(); ++i) {
            auto& c = l->_listCell[i];
            if (!c || !c->info || !c->info->obj) break;
            l->keepTween(ZqListItemTweens::Rise(c->info->obj->transform(), delY));
        }
    });
    seq->AppendInterval(2 * dt + 0.38f);
    // Skipped after an abort, where actionReorder has already released the lock.
    seq->AppendCallback([self, aborted] {
        if (ZqLoopScrollView* l = self.get(); l && !*aborted) l->releaseLock();
    });
    keepTween(tm->Play(seq));
}

void ZqLoopScrollView::ScaleItemAction(std::int32_t index) {
    if (!verticalOnly()) return;
    ZqCellInfoPtr info = boundInfo(_listCell, index);
    TweenManager* tm = TweenManager::current();
    if (!info || !tm) return;
    takeLock();
    const float t1 = 0.15f;
    const float delY = (cellTemplate ? cellTemplate->rect().height : _cellHeight) + spacingY;
    Ref<Transform> item(&info->obj->transform());
    Transform* bodyT = ZqListItemTweens::Body(*info->obj);
    Ref<CanvasGroup> cg(bodyT ? bodyT->gameObject().getComponent<CanvasGroup>() : nullptr);
    Ref<ZqLoopScrollView> self(this);
    auto aborted = std::make_shared<bool>(false);
    auto seq = std::make_shared<Sequence>();
    seq->AppendCallback([item, t1] {
        if (TweenManager* m = TweenManager::current())
            if (Transform* t = item.get()) m->DOScale(*t, {0, 0, 0}, t1);
    });
    seq->AppendInterval(t1);
    seq->AppendInterval(0.16f);
    seq->AppendCallback([self, info, index, item, cg, delY, t1, aborted] {
        std::int32_t p = actionReorder(self, index, info, 0, *aborted);
        ZqLoopScrollView* l = self.get();
        if (p < 0 || !l) return;
        if (Transform* t = item.get())
            UiPose::setLocalPosition(*t, {0, l->_listCell[static_cast<std::size_t>(p)]->pos.y - delY, 0});
        if (CanvasGroup* g = cg.get()) g->alpha = 1;
        TweenManager* m = TweenManager::current();
        for (std::size_t i = static_cast<std::size_t>(index); m && i < l->_listCell.size(); ++i) {
            auto& c = l->_listCell[i];
            if (!c || !c->info || !c->info->obj) break;
            Transform& t = c->info->obj->transform();
            auto rise = ZqListItemTweens::Rise(t, delY);
            if (!rise) break;
            Ref<Transform> moved(&t);
            // Runs once the rise has ended and brings the shrunk item back to full size; for the
            // others, already at scale 1, it changes nothing visible.
            rise->OnComplete([moved, t1] {
                TweenManager* m2 = TweenManager::current();
                if (Transform* x = moved.get(); m2 && x) m2->DOScale(*x, {1, 1, 1}, t1);
            });
            l->keepTween(rise);
        }
    });
    seq->AppendInterval(0.38f);
    seq->AppendCallback([self, aborted] {
        if (ZqLoopScrollView* l = self.get(); l && !*aborted) l->releaseLock();
    });
    keepTween(tm->Play(seq));
}

// ---- entry animations ----

void ZqLoopScrollView::PlayItemAni(GameObject& obj) {
    switch (playItemAni) {
    case ItemAnimType::BounceFadeIn:
        ZqListItemTweens::ListBounceFadeIn(obj, itemPos1, itemPos2);
        break;
    case ItemAnimType::FadeIn:
        ZqListItemTweens::FadeIn(obj, 0.748f);
        break;
    case ItemAnimType::UnilateralSliding:
        ZqListItemTweens::UnilateralSliding(obj);
        break;
    case ItemAnimType::None:
        break;
    }
}

} // namespace zq
