#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/ui/event_interfaces.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class Button;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
class ZqAnnouncementData;
class ZqAnnouncementInfo;

// The announcement window, on the root of the built-in template
// "Prefab/resource__ui_announcement_panel": the board's title, a strip of
// tabs, the selected tab's description and dated entries (each heading folds
// its sub-titles and paragraphs), the toggle that keeps the board from
// opening by itself for the rest of the day, and a close button. It reads the
// model once, at creation, and builds its rows from the template's four
// inactive item nodes. The template's layout groups stack the rows; the
// window fits the containers to them after each rebuild.
class AnnouncementPanel : public Component, public IPointerClickHandler {
public:
    const char* typeName() const override { return "AnnouncementPanel"; }

    static constexpr const char* kSelected = "#FFFFFF";
    static constexpr const char* kUnselected = "#D8C3A0";
    static constexpr float kJumpSeconds = 0.2f;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;

    // The tab items' buttons call it with their label.
    void OnItemTypeClick(Text* itemTypeText);
    // The content scroll view's position (joined in code at creation).
    void OnScroll(Vector2 vector);
    void OnPointerClick(PointerEventData&) override {}

    // References set in the template.
    Ref<Text> TextTitle, TextPopUp, TextDescription;
    Ref<Button> CloseBtn, PopUpBtn;
    Ref<Transform> TipsGroup, PopUpIcon, IconArrow, TypeGroupRoot, TypeContentRoot, SubScrollViewRoot,
        SubContentRoot, ItemType, ItemSubTitle, ItemSubContent, ItemTextSubContent;

    // Window state.
    std::shared_ptr<ZqAnnouncementInfo> announcementInfo;
    bool isPopUp = true;
    std::shared_ptr<ZqAnnouncementData> currentAnnouncementData;
    std::int32_t currentIndex = 0;
    std::map<std::int32_t, Ref<Text>> itemTypeTextDictionary;
    std::map<std::string, std::vector<Ref<Transform>>> currentDateTransformDictionary;
    std::map<std::string, bool> currentDateTransformStatusDictionary;
    std::int32_t _rowOrColumn = 0, _direction = 0;
    float _spacingX = 0, _spacingY = 0;
    Ref<ScrollRect> _scrollRect;
    Ref<RectTransform> _rectTransViewport, _contentRectTrans, _cellRectTrans;
    float _cellWidth = 0, _cellHeight = 0, _viewportWidth = 0, _viewportHeight = 0, _contentWidth = 0,
          _contentHeight = 0;
    float _scrollheight = 0, _scrollContentheight = 0;

private:
    void InitTitle();
    void InitPopUp();
    void InitTypeList();
    void UpdateContent();
    void CloseBtnClick();
    void PopUpBtnClick();
    void DateSubTitleClick(Transform* heading);
    void ClearContainer(Transform& root);
    void ClearDateListFlag();
    static void SetTextColor(Text* text, const std::string& hexColor);
    void InitTypeGroupTransform();
    void JumpToIndex(std::int32_t index, float duration);
    void JumpToEnd(float duration);
    void ScrollTo(Vector2 pos, float duration);
    // Fits the strip and the content to their rows and lays them out.
    void Relayout();
    Transform* Instantiate(Transform& original, Transform& parent);
};

} // namespace zq
