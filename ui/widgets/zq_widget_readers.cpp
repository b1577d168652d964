/*
 * Registers the readers that turn template JSON into the widgets' components.
 * registerWidgetsContent forwards to registerInto, which adds the text and image readers, then the
 * material and control readers, then the list, countdown, number and coin readers itself. A reader
 * gets its component from ensure and passes the fields by reference to the read helpers, each
 * under its JSON key. Readers that refer to nodes or assets also take a TemplateLinks, through
 * which those fields are filled. No component name occurs in more than one group.
 */
#include "ui/widgets/zq_widget_readers.h"

#include "platform/content/template_fields.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "ui/widgets/zq_coin_fly_util.h"
#include "ui/widgets/zq_coin_shadow_ctrl.h"
#include "ui/widgets/zq_countdown_utils.h"
#include "ui/widgets/zq_digital_scroll_item_utils.h"
#include "ui/widgets/zq_digital_scroll_utils.h"
#include "ui/widgets/zq_draggable_item.h"
#include "ui/widgets/zq_fix_digit_countdown_utils.h"
#include "ui/widgets/zq_list_item_show_anim.h"
#include "ui/widgets/zq_liveness_ani.h"
#include "ui/widgets/zq_loop_scroll_view.h"
#include "ui/widgets/zq_play_item_ani.h"
#include "platform/render/material.h"
#include "platform/ui/templates/ui_component_readers.h"
#include "ui/widgets/sliced_and_filled_image.h"
#include "ui/widgets/zq_irregular_raycast_mask.h"
#include "ui/widgets/zq_no_drawing_ray_cast.h"
#include "ui/widgets/zq_polygon_image.h"
#include "ui/widgets/zq_shrink_text.h"
#include "ui/widgets/zq_text_gradient.h"
#include "ui/widgets/zq_text_italic.h"
#include "ui/widgets/zq_text_outline.h"
#include "ui/widgets/zq_text_outline_ex.h"
#include "ui/widgets/zq_ui_circle_image.h"

#include <nlohmann/json.hpp>

namespace zq {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

// A template so that ZqLoopScrollView and ZqPlayItemAni can each bring the enum type of their own
// field. An E without one of these four names does not compile, and a new animation has to get a
// row here before a template can name it.
template <class E>
void readAnimType(const json& e, E& out) {
    readEnum(e, "playItemAni", out,
             {{"None", E::None}, {"BounceFadeIn", E::BounceFadeIn}, {"FadeIn", E::FadeIn},
              {"UnilateralSliding", E::UnilateralSliding}});
}

// The key is a parameter because ZqCoinFlyUtil reads two easings from one entry. The table is the
// full list of names offered to templates, so a further Ease value needs a row here too.
void readEase(const json& e, const char* key, Ease& out) {
    readEnum(e, key, out,
             {{"Linear", Ease::Linear},       {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
              {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
              {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},     {"OutSine", Ease::OutSine},
              {"InOutSine", Ease::InOutSine}, {"OutBack", Ease::OutBack},     {"OutQuart", Ease::OutQuart},
              {"OutBounce", Ease::OutBounce}});
}

void registerTextAndImageReaders(content::TemplateComponentReaders& readers) {
    using Linking = content::TemplateComponentReaders::LinkingReader;
    readers.add("ZqTextOutlineEx", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& o = ensure<ZqTextOutlineEx>(go);
                    readInt(e, "OutlineWidth", o.OutlineWidth);
                    // The cast in the callback is unchecked and relies on AssetKind::Material
                    // being the kind asked for.
                    readAsset(e, "OutlineMaterial", AssetKind::Material, l, [&o](std::shared_ptr<Asset> a) {
                        o.OutlineMaterial = std::static_pointer_cast<Material>(std::move(a));
                    });
                }));
    readers.add("ZqTextOutline", [](GameObject& go, const json& e) {
        auto& o = ensure<ZqTextOutline>(go);
        readColor(e, "OutlineColor", o.OutlineColor);
        readFloat(e, "OutlineWidth", o.OutlineWidth);
    });
    readers.add("ZqTextGradient", [](GameObject& go, const json& e) {
        auto& g = ensure<ZqTextGradient>(go);
        readColor(e, "topColor", g.topColor);
        readColor(e, "bottomColor", g.bottomColor);
    });
    readers.add("ZqTextItalic", [](GameObject& go, const json& e) {
        readFloat(e, "italicOffset", ensure<ZqTextItalic>(go).italicOffset);
    });
    readers.add("ZqShrinkText", [](GameObject& go, const json& e) {
        readInt(e, "_MinFontSize", ensure<ZqShrinkText>(go)._MinFontSize);
    });
    // All values come through the shared image fields; no key of its own is read for this
    // component.
    readers.add("SlicedAndFilledImage", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    UiComponentReaders::readImageFields(e, ensure<SlicedAndFilledImage>(go), l);
                }));
    readers.add("ZqUICircleImage", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& c = ensure<ZqUICircleImage>(go);
                    // The shared image fields and the circle's own fields come from the same JSON
                    // object, so a new key for the circle must not clash with an image key.
                    UiComponentReaders::readImageFields(e, c, l);
                    readFloat(e, "FillPercent", c.FillPercent);
                    readBool(e, "Fill", c.Fill);
                    readFloat(e, "Thickness", c.Thickness);
                    // The key string is part of the template format, spelling included. The member
                    // can be renamed without touching the data, but the string cannot.
                    readInt(e, "Segements", c.Segements);
                }));
    // The JSON is ignored, so the component keeps the field values it already has.
    readers.add("ZqPolygonImage", [](GameObject& go, const json&) { ensure<ZqPolygonImage>(go); });
    readers.add("ZqIrregularRaycastMask", [](GameObject& go, const json& e) {
        readFloat(e, "alpahThreshold", ensure<ZqIrregularRaycastMask>(go).alpahThreshold);
    });
    // Reads the graphic fields only, not the image ones, and so gets by without links.
    readers.add("ZqNoDrawingRayCast", [](GameObject& go, const json& e) {
        UiComponentReaders::readGraphicFields(e, ensure<ZqNoDrawingRayCast>(go));
    });
}

} // namespace

// Each call adds the whole set again, so a table should be passed in once.
void ZqWidgetReaders::registerInto(content::TemplateComponentReaders& readers) {
    using Linking = content::TemplateComponentReaders::LinkingReader;
    registerTextAndImageReaders(readers);
    registerMaterialsAndControls(readers);
    // The arrows and cellTemplate are node references that the links fill in, while the layout
    // numbers are set during the read. Code that uses them together has to wait until the links
    // are resolved.
    readers.add("ZqLoopScrollView", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& v = ensure<ZqLoopScrollView>(go);
                    readBool(e, "listFrameUpdate", v.listFrameUpdate);
                    readBool(e, "animOnlyOnce", v.animOnlyOnce);
                    readAnimType(e, v.playItemAni);
                    readRef(e, "firstArrow", v.firstArrow, l, "Transform");
                    readRef(e, "endArrow", v.endArrow, l, "Transform");
                    // The name table is written in place because direction is its one user, unlike
                    // the shared easing and animation names.
                    readEnum(e, "direction", v.direction,
                             {{"Horizontal", ZqLoopScrollView::Direction::Horizontal},
                              {"Vertical", ZqLoopScrollView::Direction::Vertical}});
                    readInt(e, "rowOrColumn", v.rowOrColumn);
                    readFloat(e, "spacingX", v.spacingX);
                    readFloat(e, "spacingY", v.spacingY);
                    readRef(e, "cellTemplate", v.cellTemplate, l, "RectTransform");
                    readFloat(e, "itemMoveTime", v.itemMoveTime);
                    readVector2(e, "itemPos1", v.itemPos1);
                    readVector2(e, "itemPos2", v.itemPos2);
                }));
    readers.add("ZqDraggableItem", [](GameObject& go, const json&) { ensure<ZqDraggableItem>(go); });
    // The two keys are the same as in ZqLoopScrollView, so both kinds of entry spell these
    // settings alike.
    readers.add("ZqPlayItemAni", [](GameObject& go, const json& e) {
        auto& a = ensure<ZqPlayItemAni>(go);
        readBool(e, "listFrameUpdate", a.listFrameUpdate);
        readAnimType(e, a.playItemAni);
    });
    readers.add("ZqListItemShowAnim", [](GameObject& go, const json& e) {
        auto& a = ensure<ZqListItemShowAnim>(go);
        readFloat(e, "delay", a.delay);
        readFloat(e, "interval", a.interval);
        readInt(e, "fixedChildCount", a.fixedChildCount);
    });
    // The call to ensure sits inside the argument, so the component exists before readRef is given
    // its target field.
    readers.add("ZqLivenessAni", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    readRef(e, "target", ensure<ZqLivenessAni>(go).target, l, "object");
                }));
    readers.add("ZqCountdownUtils", [](GameObject& go, const json& e) {
        auto& c = ensure<ZqCountdownUtils>(go);
        readString(e, "prefix", c.prefix);
        readString(e, "suffix", c.suffix);
        readBool(e, "manyDaysIsShowHours", c.manyDaysIsShowHours);
        readBool(e, "inDayIsShowSuffix", c.inDayIsShowSuffix);
    });
    readers.add("ZqFixDigitCountdownUtils", [](GameObject& go, const json& e) {
        auto& c = ensure<ZqFixDigitCountdownUtils>(go);
        readString(e, "formatStr", c.formatStr);
        readBool(e, "isShowMinute", c.isShowMinute);
    });
    readers.add("ZqDigitalScrollUtils", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& d = ensure<ZqDigitalScrollUtils>(go);
                    readVector2(e, "visibilityRegion", d.visibilityRegion);
                    readString(e, "text", d.text);
                    // The names come from the shared kTextAnchorNames table, so a name added there
                    // works here without a change.
                    readEnumFrom(e, "alignment", d.alignment, kTextAnchorNames);
                    readInt(e, "fontSize", d.fontSize);
                    readColor(e, "fontColor", d.fontColor);
                    readInt(e, "fontWidth", d.fontWidth);
                    readRef(e, "contentNode", d.contentNode, l, "Transform");
                    readInt(e, "effectLayer", d.effectLayer);
                }));
    // text1 and text2 are references to nodes, whereas the key text of ZqDigitalScrollUtils holds
    // a string.
    readers.add("ZqDigitalScrollItemUtils", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& c = ensure<ZqDigitalScrollItemUtils>(go);
                    readRef(e, "text1", c.text1, l, "Transform");
                    readRef(e, "text2", c.text2, l, "Transform");
                    readFloat(e, "aniTime", c.aniTime);
                    readInt(e, "baseFontSize", c.baseFontSize);
                    readInt(e, "baseHight", c.baseHight);
                    readInt(e, "effectLayer", c.effectLayer);
                }));
    readers.add("ZqCoinFlyUtil", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& c = ensure<ZqCoinFlyUtil>(go);
                    // Both easings go through the table in readEase, so the same names are valid
                    // for flopEasy and flyToBoxEasy.
                    readEase(e, "flopEasy", c.flopEasy);
                    readEase(e, "flyToBoxEasy", c.flyToBoxEasy);
                    readFloat(e, "FlyHeight", c.FlyHeight);
                    readFloat(e, "FlyRangeX", c.FlyRangeX);
                    readFloat(e, "flopDuration", c.flopDuration);
                    readFloat(e, "flyToBoxDuration", c.flyToBoxDuration);
                    readFloat(e, "openRigAnimDelay", c.openRigAnimDelay);
                    readFloat(e, "normalRigAnimDelay", c.normalRigAnimDelay);
                    // These two are filled once the tree is whole, so nothing in this reader may
                    // use them.
                    readRef(e, "transBox", c.transBox, l, "Transform");
                    readRef(e, "camera", c.camera, l, "Camera");
                }));
    readers.add("ZqCoinShadowCtrl", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& s = ensure<ZqCoinShadowCtrl>(go);
                    readFloat(e, "Height", s.Height);
                    readRef(e, "Shadow", s.Shadow, l, "Transform");
                }));
}

// A free function that takes just the reader table, so a content table can refer to it without
// knowing ZqWidgetReaders.
void registerWidgetsContent(content::TemplateComponentReaders& readers) { ZqWidgetReaders::registerInto(readers); }

} // namespace zq
