/*
 * Fills and drives the announcement window: a strip of tabs and, for the chosen tab, a column of
 * date headings with foldable blocks of text. awake takes the data from the manager, onEnable
 * joins the buttons and builds the parts, and update keeps the strip's measures current. A tap on
 * a tab moves currentIndex, scrolls the strip and rebuilds the content, while a tap on a heading
 * shows or hides its rows. The two date dictionaries, keyed by the heading's object name, tie
 * headings to rows and are rebuilt with the content.
 */
#include "resources/announcement/announcement_panel.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/media/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/exact_component.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "resources/announcement/announcement_date.h"
#include "resources/announcement/zq_announcement_mgr.h"
#include "resources/storage/zq_storage_tool.h"

#include <algorithm>
#include <charconv>

namespace zq {

namespace {

// ClearContainer spares a child of this name, so the description label can stand in the same
// container as the generated rows.
constexpr const char* kKeep = "TextDescription";

RectTransform* rectOf(Transform* t) { return t ? exactComponent<RectTransform>(t->gameObject()) : nullptr; }

void show(Transform* t, bool on) {
    if (t) t->gameObject().setActive(on);
}

Text* textAt(Transform& root, std::string_view path) {
    Transform* t = root.find(path);
    return t ? t->gameObject().getComponent<Text>() : nullptr;
}

// Worked out from the clock at each call rather than kept, so reading and writing use the key of
// the moment they run.
std::string todayKey() { return ZqAnnouncementMgr::PopUpKeyFor(Engine::current().wallClock().local()); }

// Sizes each container with a layout group to what its active children
// need, children first, then places them: the rows stack as the template says.
void fitLayouts(Transform& t) {
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (t.getChild(i).gameObject().activeSelf()) fitLayouts(t.getChild(i));
    auto* group = t.gameObject().getComponent<LayoutGroup>();
    auto* rect = exactComponent<RectTransform>(t.gameObject());
    // Comes after the recursion, so a node without a group of its own still has its subtree
    // fitted.
    if (!group || !group->enabled() || !rect) return;
    const Vector2 need = group->preferredSize();
    // Only the size along the group's axis changes; the other one stays as the template set it.
    if (group->axis == LayoutAxis::Horizontal) rect->setSizeWithCurrentAnchors(true, need.x);
    else rect->setSizeWithCurrentAnchors(false, need.y);
    group->SetLayout();
}

} // namespace

// Redirects the references of a copied window from the template's objects to their copies. A new
// reference field set in the template must be added here, or the copy would act on the original.
void AnnouncementPanel::remapReferences(const ObjectRemap& copies) {
    for (Ref<Text>* r : {&TextTitle, &TextPopUp, &TextDescription}) copies.apply(*r);
    copies.apply(CloseBtn);
    copies.apply(PopUpBtn);
    for (Ref<Transform>* r :
         {&TipsGroup, &PopUpIcon, &IconArrow, &TypeGroupRoot, &TypeContentRoot, &SubScrollViewRoot,
          &SubContentRoot, &ItemType, &ItemSubTitle, &ItemSubContent, &ItemTextSubContent})
        copies.apply(*r);
}

void AnnouncementPanel::awake() {
    ZqAnnouncementMgr* mgr = ZqAnnouncementMgr::Instance();
    // When the manager has no data to give, the window still opens: announcementInfo stays empty
    // and the building steps check for that.
    try {
        if (mgr) announcementInfo = mgr->GetAnnouncementInfo();
    } catch (const std::out_of_range& e) {
        EngineLog::instance().warning(std::string("AnnouncementPanel: ") + e.what());
    }
    if (announcementInfo && currentIndex >= 0 &&
        static_cast<std::size_t>(currentIndex) < announcementInfo->announcementDataList.size())
        currentAnnouncementData =
            announcementInfo->announcementDataList[static_cast<std::size_t>(currentIndex)];
    // The content view's position reaches OnScroll; joined here, as a template cannot name a method.
    if (SubScrollViewRoot)
        if (auto* scroll = SubScrollViewRoot->gameObject().getComponent<ScrollRect>()) {
            // The listener holds a checked reference instead of a bare this, as it may be called
            // after the panel is gone.
            Ref<AnnouncementPanel> self(*this);
            scroll->onValueChanged.AddListener([self](Vector2 v) {
                if (self) self->OnScroll(v);
            });
        }
}

void AnnouncementPanel::onEnable() {
    Ref<AnnouncementPanel> self(*this);
    if (PopUpBtn) {
        // Cleared first, so that a handler left from an earlier enabling cannot run twice for one
        // tap; for PopUpBtnClick a second run would undo the first.
        PopUpBtn->onClick.RemoveAllListeners();
        PopUpBtn->onClick.AddListener([self] {
            if (self) self->PopUpBtnClick();
        });
    }
    if (CloseBtn) {
        CloseBtn->onClick.RemoveAllListeners();
        CloseBtn->onClick.AddListener([self] {
            if (self) self->CloseBtnClick();
        });
    }
    InitTitle();
    InitPopUp();
    InitTypeList();
    UpdateContent();
}

void AnnouncementPanel::onDisable() {
    if (PopUpBtn) PopUpBtn->onClick.RemoveAllListeners();
    if (CloseBtn) CloseBtn->onClick.RemoveAllListeners();
}

// Runs each frame because sizes may change after the window is built, and JumpToIndex relies on
// them.
void AnnouncementPanel::update() { InitTypeGroupTransform(); }

void AnnouncementPanel::onDestroy() {
    // Only for the window the manager holds (or none): a window closed in
    // the frame another opened must not take the new one with it.
    ZqAnnouncementMgr* mgr = ZqAnnouncementMgr::Instance();
    if (mgr && (!mgr->announcementPanel || mgr->announcementPanel.get() == &gameObject()))
        mgr->DestroyAnnouncement();
}

void AnnouncementPanel::InitTitle() {
    if (TextTitle && announcementInfo) TextTitle->text = announcementInfo->mainTitle;
}

void AnnouncementPanel::InitPopUp() {
    ZqAnnouncementMgr* mgr = ZqAnnouncementMgr::Instance();
    // With the group hidden, neither the tips text nor isPopUp is set here.
    if (mgr && mgr->CheckIsHidePopUp()) {
        show(TipsGroup.get(), false);
        return;
    }
    if (TextPopUp && announcementInfo) TextPopUp->text = announcementInfo->tips;
    // The stored number is the inverse of the flag: 0 or no entry gives isPopUp true and a hidden
    // icon, 1 gives false and a visible icon.
    isPopUp = ZqStorageTool::GetInt(todayKey(), 0) == 0;
    show(PopUpIcon.get(), !isPopUp);
}

void AnnouncementPanel::PopUpBtnClick() {
    isPopUp = !isPopUp;
    show(PopUpIcon.get(), !isPopUp);
    // Must stay the inverse form that InitPopUp reads back.
    ZqStorageTool::SetInt(todayKey(), isPopUp ? 0 : 1);
    ZqStorageTool::SaveData();
}

void AnnouncementPanel::CloseBtnClick() {
    // After this call only the manager and the active scene are used, no member of the panel.
    destroy(gameObject());
    if (ZqAnnouncementMgr* mgr = ZqAnnouncementMgr::Instance())
        mgr->isCloseInLoading = Engine::current().scenes().activeScene().name() == "loading";
}

Transform* AnnouncementPanel::Instantiate(Transform& original, Transform& parent) {
    GameObject& copy = instantiate(original.gameObject(), &parent);
    // Switched on whatever the template's own state, so a template can stay hidden in the window.
    copy.setActive(true);
    return &copy.transform();
}

void AnnouncementPanel::ClearContainer(Transform& root) {
    // Collected before anything is destroyed, since removing children during the walk would shift
    // the indices and skip some.
    std::vector<GameObject*> doomed;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (root.getChild(i).gameObject().name() != kKeep) doomed.push_back(&root.getChild(i).gameObject());
    for (GameObject* g : doomed) destroyImmediate(*g);
}

// The rows these entries refer to go with the cleared container, and DateSubTitleClick needs a
// name in both dictionaries, so both are emptied together.
void AnnouncementPanel::ClearDateListFlag() {
    currentDateTransformDictionary.clear();
    currentDateTransformStatusDictionary.clear();
}

void AnnouncementPanel::InitTypeList() {
    if (!TypeContentRoot) return;
    ClearContainer(*TypeContentRoot);
    // Labels of an earlier build are gone with their items.
    itemTypeTextDictionary.clear();
    show(TypeGroupRoot.get(), true);
    if (!announcementInfo || !ItemType) return;
    const auto& tabs = announcementInfo->announcementDataList;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // A skipped entry still uses up its index, so the labels' numbers keep matching the data
        // list.
        if (!tabs[i]) continue;
        Transform* item = Instantiate(*ItemType, *TypeContentRoot);
        Text* label = textAt(*item, "Text");
        if (label) {
            label->text = tabs[i]->title;
            // The object name carries the tab's index, which OnItemTypeClick reads back; renaming
            // the label elsewhere would break the tap.
            label->gameObject().setName(std::to_string(i));
            if (static_cast<std::int32_t>(i) == currentIndex) SetTextColor(label, kSelected);
            itemTypeTextDictionary.emplace(static_cast<std::int32_t>(i), Ref<Text>(*label));
        }
        // A dividing line follows each tab but the last: of three tabs, 0 and 1 show it.
        show(item->find("Line"), i + 1 < tabs.size());
        if (Transform* bg = item->find("ClickBgBtn"))
            if (auto* button = bg->gameObject().getComponent<Button>()) {
                button->onClick.RemoveAllListeners();
                Ref<AnnouncementPanel> self(*this);
                // A tab without a label has no index to read, so its button does nothing.
                Ref<Text> own = label ? Ref<Text>(*label) : Ref<Text>();
                button->onClick.AddListener([self, own] {
                    if (self && own) self->OnItemTypeClick(own.get());
                });
            }
    }
    Relayout();
}

void AnnouncementPanel::OnItemTypeClick(Text* itemTypeText) {
    if (!itemTypeText) return;
    const std::string& name = itemTypeText->gameObject().name();
    std::int32_t index = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    // The whole name must be a number: "2" passes, "2a" and an empty name stop here.
    if (ec != std::errc() || end != name.data() + name.size()) return;
    if (index == currentIndex) return;
    // A later load may have refilled the list with fewer tabs.
    if (!announcementInfo || index < 0 ||
        static_cast<std::size_t>(index) >= announcementInfo->announcementDataList.size())
        return;
    const std::int32_t previous = currentIndex;
    currentIndex = index;
    JumpToIndex(index, kJumpSeconds);
    // Looked up rather than indexed, because a tab whose template lacks the text has no entry.
    if (auto it = itemTypeTextDictionary.find(previous); it != itemTypeTextDictionary.end())
        SetTextColor(it->second.get(), kUnselected);
    if (auto it = itemTypeTextDictionary.find(index); it != itemTypeTextDictionary.end())
        SetTextColor(it->second.get(), kSelected);
    currentAnnouncementData = announcementInfo->announcementDataList[static_cast<std::size_t>(index)];
    UpdateContent();
}

void AnnouncementPanel::UpdateContent() {
    if (!SubContentRoot) return;
    // Back to the start before refilling, so a tab does not open at the point to which the last
    // one was scrolled.
    if (RectTransform* rect = rectOf(SubContentRoot.get())) rect->setAnchoredPosition({0, 0});
    SubContentRoot->setLocalPosition({0, 0, 0});
    if (!currentAnnouncementData) return;
    if (TextDescription) TextDescription->text = currentAnnouncementData->description;
    ClearContainer(*SubContentRoot);
    ClearDateListFlag();
    const auto& entries = currentAnnouncementData->announcementContentList;
    for (std::size_t j = 0; j < entries.size(); ++j) {
        if (!entries[j] || !ItemSubTitle) continue;
        // The third entry of a tab of type "2" is named "22". Since the type is the same for the
        // whole tab, the position alone keeps the names apart.
        const std::string name = currentAnnouncementData->type + std::to_string(j);
        Transform* heading = Instantiate(*ItemSubTitle, *SubContentRoot);
        heading->gameObject().setName(name);
        if (auto* button = heading->gameObject().getComponent<Button>()) {
            button->onClick.RemoveAllListeners();
            Ref<AnnouncementPanel> self(*this);
            Ref<Transform> own(*heading);
            button->onClick.AddListener([self, own] {
                if (self && own) self->DateSubTitleClick(own.get());
            });
        }
        // Headings start unfolded, matching the rows, which Instantiate switches on.
        currentDateTransformStatusDictionary[name] = true;
        if (Text* t = textAt(*heading, "TextSubTitle")) t->text = entries[j]->dateTitle;
        const auto& subs = entries[j]->announcementSubContentList;
        // Such a heading gets no rows entry, so a tap on it changes nothing.
        if (subs.empty() || !ItemSubContent) continue;
        std::vector<Ref<Transform>> rows;
        for (const auto& sub : subs) {
            if (!sub) continue;
            Transform* block = Instantiate(*ItemSubContent, *SubContentRoot);
            if (Text* t = textAt(*block, "TextContentTitle")) t->text = sub->subTitle;
            Transform* container = block->find("SubContentLayout");
            rows.emplace_back(*block);
            if (!container) continue;
            // Block and container are both listed and switch together; the paragraphs need no
            // entry, being children of the container.
            rows.emplace_back(*container);
            if (!ItemTextSubContent) continue;
            for (const auto& paragraph : sub->subContentList) {
                Transform* row = Instantiate(*ItemTextSubContent, *container);
                if (auto* t = row->gameObject().getComponent<Text>()) t->text = paragraph;
            }
        }
        currentDateTransformDictionary[name] = std::move(rows);
    }
    Relayout();
    show(IconArrow.get(), _scrollheight < _scrollContentheight);
}

void AnnouncementPanel::DateSubTitleClick(Transform* heading) {
    if (!heading) return;
    const std::string& name = heading->gameObject().name();
    auto rows = currentDateTransformDictionary.find(name);
    auto state = currentDateTransformStatusDictionary.find(name);
    if (rows == currentDateTransformDictionary.end() || state == currentDateTransformStatusDictionary.end())
        return;
    const bool v = !state->second;
    for (auto& r : rows->second) show(r.get(), v);
    state->second = v;
    // fitLayouts counts active children only, so the space of folded rows closes up here.
    Relayout();
}

void AnnouncementPanel::SetTextColor(Text* text, const std::string& hexColor) {
    // Accepts the form "#rrggbb" alone; with anything else the text keeps its colour.
    if (!text || hexColor.size() != 7 || hexColor[0] != '#') return;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(hexColor.data() + 1, hexColor.data() + 7, value, 16);
    if (ec != std::errc() || end != hexColor.data() + 7) return;
    // "#FF8000" gives red 1, green 128 / 255, about 0.502, and blue 0, always fully opaque.
    text->color = Color{static_cast<float>((value >> 16) & 0xff) / 255.0f,
                        static_cast<float>((value >> 8) & 0xff) / 255.0f,
                        static_cast<float>(value & 0xff) / 255.0f, 1.0f};
}

void AnnouncementPanel::InitTypeGroupTransform() {
    // A count of 0 or less also means that the references are not gathered yet; setting it to 1
    // makes this block run once.
    if (_rowOrColumn <= 0) {
        _rowOrColumn = 1;
        _direction = 1;
        _spacingX = _spacingY = 0;
        Transform* strip = TypeGroupRoot ? TypeGroupRoot->find("TypeScroll") : nullptr;
        if (auto* scroll = strip ? strip->gameObject().getComponent<ScrollRect>() : nullptr) {
            _scrollRect = Ref<ScrollRect>(*scroll);
            // Without a viewport of its own, the scroll view's rectangle serves as the visible
            // area.
            RectTransform* viewport = scroll->viewport ? scroll->viewport.get() : rectOf(strip);
            if (viewport) _rectTransViewport = Ref<RectTransform>(*viewport);
            _contentRectTrans = scroll->content;
        }
        if (RectTransform* cell = rectOf(ItemType.get())) _cellRectTrans = Ref<RectTransform>(*cell);
    }
    auto measure = [](const Ref<RectTransform>& r, float& width, float& height) {
        if (!r) return;
        const Rect rect = r->rect();
        if (rect.width != width) {
            height = rect.height;
            width = rect.width;
        }
    };
    measure(_cellRectTrans, _cellWidth, _cellHeight);
    measure(_rectTransViewport, _viewportWidth, _viewportHeight);
    measure(_contentRectTrans, _contentWidth, _contentHeight);
    // Repeated until the content reports a height above 0, then skipped.
    if (_scrollContentheight <= 0) {
        if (RectTransform* view = rectOf(SubScrollViewRoot.get())) _scrollheight = view->rect().height;
        if (RectTransform* content = rectOf(SubContentRoot.get()))
            _scrollContentheight = content->rect().height;
        show(IconArrow.get(), _scrollheight < _scrollContentheight);
    }
}

void AnnouncementPanel::JumpToIndex(std::int32_t index, float duration) {
    // A tap before the first frame measures the strip first.
    if (_rowOrColumn <= 0) InitTypeGroupTransform();
    // A tween still running from an earlier tap would go on moving the content against the new
    // one.
    if (_contentRectTrans)
        if (TweenManager* tweens = TweenManager::current()) tweens->KillTarget(_contentRectTrans.get());
    // Ends leftover scrolling, which would otherwise pull the strip away from its target.
    if (_scrollRect) _scrollRect->StopMovement();
    const std::int32_t a = index / std::max(1, _rowOrColumn);
    if (_direction == 1) {
        // The offset that puts the tab at the left edge. With cells of 200 and no spacing, tab 3
        // gives 600; if the content is 1000 wide and the viewport 500, the limit is 500 and the
        // strip goes to its end instead.
        const float x = (_cellWidth + _spacingX) * static_cast<float>(a);
        if (x > _contentWidth - _viewportWidth) JumpToEnd(duration);
        else ScrollTo({-x, 0}, duration);
    } else {
        const float y = (_cellHeight + _spacingY) * static_cast<float>(a);
        if (y > _contentHeight - _viewportHeight) JumpToEnd(duration);
        else ScrollTo({0, y}, duration);
    }
}

void AnnouncementPanel::JumpToEnd(float duration) {
    // Content of 1000 in a viewport of 500 ends at -500, where the last tab meets the right edge;
    // content that fits goes back to 0. sizeDelta equals the width only while the anchors are not
    // stretched along that axis.
    if (_direction == 1 && _contentWidth > _viewportWidth && _contentRectTrans)
        ScrollTo({_viewportWidth - _contentRectTrans->sizeDelta().x, 0}, duration);
    else if (_direction != 1 && _contentHeight > _viewportHeight && _contentRectTrans)
        ScrollTo({0, _contentRectTrans->sizeDelta().y - _viewportHeight}, duration);
    else ScrollTo({0, 0}, duration);
}

void AnnouncementPanel::ScrollTo(Vector2 pos, float duration) {
    if (!_contentRectTrans) return;
    TweenManager* tweens = TweenManager::current();
    if (duration > 0 && tweens) {
        // The content is named as the tween's target so that KillTarget in JumpToIndex can find
        // it.
        tweens->DOAnchorPos(*_contentRectTrans, pos, duration)->SetTarget(_contentRectTrans.get());
        return;
    }
    // With no duration or no tween manager the content moves there at once.
    _contentRectTrans->setAnchoredPosition(pos);
}

// The arrow shows while the reported vertical position is above 0 and replaces whatever the
// measuring code chose before.
void AnnouncementPanel::OnScroll(Vector2 vector) { show(IconArrow.get(), vector.y > 0); }

// To be called after rows are added, removed, shown or hidden, since the container sizes set by
// fitLayouts do not follow by themselves.
void AnnouncementPanel::Relayout() {
    if (TypeContentRoot) fitLayouts(*TypeContentRoot);
    if (SubContentRoot) fitLayouts(*SubContentRoot);
}

} // namespace zq
