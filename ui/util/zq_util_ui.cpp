/*
 * Switches, styles, masks and measures UI objects through their components. Gray calls stamp the
 * object with a new number: turning off acts at once, while turning on waits for ZqGrayMaterials
 * and is applied only if its number is still the latest. The Do methods then walk the object's
 * active tree. The other helpers act within the call: coordinate helpers go through a camera's
 * screen space, and pointer checks ask the event system or cast a ray.
 */
#include "ui/util/zq_util_ui.h"

#include "core/behavior/zq_lua_behavior.h"
#include "platform/base/log.h"
#include "platform/media/animator.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/mask.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/engine/physics.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/util/zq_gray_materials.h"
#include "ui/widgets/zq_text_font_gray.h"
#include "ui/widgets/zq_ui_button_effect.h"
#include "ui/widgets/zq_ui_highlight_mask.h"
#include "ui/widgets/zq_ui_particle_clip.h"
#include "ui/zq_safe_area_adapter.h"

#include <stdexcept>

namespace zq {

namespace {

// The number of the latest gray request made for its object.
class ZqGrayRequest : public Component {
public:
    const char* typeName() const override { return "ZqGrayRequest"; }
    std::uint64_t latest = 0;
};

// A new component starts at 0 and is raised before the value is returned, so the first request is
// number 1.
std::uint64_t nextRequest(Transform& obj) {
    auto* r = obj.gameObject().getComponent<ZqGrayRequest>();
    if (!r) r = &obj.gameObject().addComponent<ZqGrayRequest>();
    return ++r->latest;
}

bool stillLatest(Transform* obj, std::uint64_t request) {
    if (!obj) return false;
    auto* r = obj->gameObject().getComponent<ZqGrayRequest>();
    return r && r->latest == request;
}

// The gray material for one request, applied only while it is the latest.
void requestGray(Transform& obj, const char* address,
                 std::function<void(Transform*, const std::shared_ptr<Material>&)> apply) {
    // Taken before Get, because a held material is handed over inside that call and must already
    // find its own number as the latest.
    const std::uint64_t request = nextRequest(obj);
    Ref<Transform> target(obj);
    ZqGrayMaterials::Instance().Get(address, [target, request, apply](const std::shared_ptr<Material>& m) {
        Transform* t = target.get();
        if (stillLatest(t, request)) apply(t, m);
    });
}

// The first of the image-like controls an object carries.
Graphic* imageLike(GameObject& g) {
    if (auto* i = g.getComponent<Image>()) return i; // sliced fillable images are images
    if (auto* r = g.getComponent<RawImage>()) return r;
    return nullptr;
}

// Every active transform under obj (obj included when active); inactive
// objects and what lies under them are not visited.
template <class F>
void forActive(Transform& t, const F& f) {
    if (!t.gameObject().activeInHierarchy()) return;
    f(t);
    for (std::size_t i = 0; i < t.childCount(); ++i) forActive(t.getChild(i), f);
}

// The presence of ZqTextFontGray is the state, so graying twice adds nothing; a second component
// would remember the gray as the text's own colour.
void grayText(GameObject& g, bool isGray) {
    if (!g.getComponent<Text>()) return;
    auto* gray = g.getComponent<ZqTextFontGray>();
    if (isGray && !gray) g.addComponent<ZqTextFontGray>();
    if (!isGray && gray) gray->DoDestroy();
}

void setGrayOffset(Image& image, float amount) {
    // Never the shared default or a held gray material: one image's amount
    // would become every image's.
    if (!image.material || ZqGrayMaterials::Instance().IsHeld(image.material.get())) {
        if (!image.material) return;
        // The copy is not a held material, so later calls write to it without copying again.
        image.material = std::make_shared<Material>(*image.material);
    }
    image.material->floats["_GrayOffset"] = amount;
}

void grayCtrlImage(Image& image, float amount, const std::shared_ptr<Material>& grayMat) {
    // An image that already draws with the gray shader keeps its material, so a repeated call
    // changes just the amount. Turning off passes a null grayMat: the material then stays, and the
    // amount alone takes the gray away.
    if (grayMat && image.materialForRendering().shaderName() != grayMat->shaderName())
        image.material = std::make_shared<Material>(*grayMat);
    setGrayOffset(image, amount);
}

ZqUIHighlightMask* maskOf(Component* c) {
    return c ? c->gameObject().getComponent<ZqUIHighlightMask>() : nullptr;
}

GameObject* raycastGo(Camera* camera, std::int32_t mask) {
    if (!camera) return nullptr;
    const auto& input = Engine::current().input();
    // The ray starts at the mouse position, reaches 1000 units and meets just the layers whose
    // bits are set in mask.
    const Ray ray = camera->ScreenPointToRay({input.mousePosition.x, input.mousePosition.y, 0});
    auto hit = Physics::Raycast(ray, 1000.0f, mask);
    return hit ? &hit->collider->gameObject() : nullptr;
}

} // namespace

// ---- objects and layout ----

void ZqUtilUI::SetActive(Component* c, bool isActive) {
    if (c && !c->destroyed()) c->gameObject().setActive(isActive);
}

void ZqUtilUI::SetActive(GameObject* go, bool isActive) {
    if (go && !go->destroyed()) go->setActive(isActive);
}

void ZqUtilUI::SetCanvasGroupActive(CanvasGroup& cg, bool isActive) {
    // The three change together: at alpha 0 alone the group would be invisible and still catch
    // touches meant for what lies behind it.
    cg.alpha = isActive ? 1.0f : 0.0f;
    cg.interactable = isActive;
    cg.blocksRaycasts = isActive;
}

Image* ZqUtilUI::GetImage(Transform& trans, const std::string& path) {
    Transform* t = trans.find(path);
    // A wrong path throws, but a child without an Image gives null, so callers still have to check
    // the result.
    if (!t) throw std::invalid_argument("GetImage: no child \"" + path + "\"");
    return t->gameObject().getComponent<Image>();
}

void ZqUtilUI::SetUISize(RectTransform* rt, float width, float height) {
    if (!rt) return;
    rt->setSizeWithCurrentAnchors(true, width);
    rt->setSizeWithCurrentAnchors(false, height);
}

void ZqUtilUI::SetUIAnchoredPosX(Transform* trans, float x) {
    if (!trans) return;
    if (auto* rt = trans->gameObject().getComponent<RectTransform>()) rt->setAnchoredPosition({x, rt->anchoredPosition().y});
}

GameObject& ZqUtilUI::CreateEmptyUI(const std::string& name, Transform* parent) {
    GameObject& g = GameObject::create(name);
    g.addComponent<RectTransform>();
    if (parent) g.transform().setParent(parent, true);
    // Scale and position are set after the parenting, so they hold relative to the new parent
    // whatever setParent did to them.
    g.transform().setLocalScale({1, 1, 1});
    g.transform().setLocalPosition({0, 0, 0});
    return g;
}

void ZqUtilUI::AdapteBySafeArea(Transform* transMain) { ZqSafeAreaAdapter::Fit(transMain, nullptr, nullptr); }

// ---- gray states ----

void ZqUtilUI::SetColorToGray(Transform* obj, bool isGray) {
    if (!obj) return;
    if (!isGray) {
        // The number is raised although nothing is loaded, to outdate a gray request still waiting
        // for its material. Example: on takes 1, off takes 2, and when the material arrives 1 no
        // longer equals 2, so it is dropped.
        nextRequest(*obj);
        DoSetColorToGray(obj, false, nullptr);
        return;
    }
    requestGray(*obj, kCommonGrayMaterial,
                [](Transform* t, const std::shared_ptr<Material>& m) { DoSetColorToGray(t, true, m); });
}

void ZqUtilUI::SetColorToGrayCtrl(Transform* obj, bool isGray, float value) {
    if (!obj) return;
    if (!isGray) {
        // Both gray methods share one counter per object, so a newer call of either kind outdates
        // a waiting one of the other.
        nextRequest(*obj);
        DoSetColorToGrayCtrl(obj, false, value, nullptr);
        return;
    }
    requestGray(*obj, kCtrlGrayMaterial, [value](Transform* t, const std::shared_ptr<Material>& m) {
        DoSetColorToGrayCtrl(t, true, value, m);
    });
}

void ZqUtilUI::DoSetColorToGray(Transform* obj, bool isGray, const std::shared_ptr<Material>& grayMat) {
    if (!obj) return;
    // The root is handled on its own because forActive skips an inactive root, whose image would
    // then keep its old state. For an active root the walk sets the same material again, which
    // changes nothing.
    if (Graphic* g = imageLike(obj->gameObject())) g->material = grayMat;
    forActive(*obj, [&](Transform& t) {
        if (Graphic* g = imageLike(t.gameObject())) g->material = grayMat;
        else grayText(t.gameObject(), isGray);
    });
}

void ZqUtilUI::DoSetColorToGrayCtrl(Transform* obj, bool isGray, float value,
                                    const std::shared_ptr<Material>& grayMat) {
    if (!obj) return;
    // A value above -1 wins over isGray: 0.4 gives 0.4 either way, while -1 gives 1 when graying
    // and 0 when not.
    const float amount = value > -1 ? value : (isGray ? 1.0f : 0.0f);
    if (auto* image = obj->gameObject().getComponent<Image>()) grayCtrlImage(*image, amount, grayMat);
    forActive(*obj, [&](Transform& t) {
        // Raw images get no amount here, unlike in DoSetColorToGray, which gives them the
        // material.
        if (auto* image = t.gameObject().getComponent<Image>()) grayCtrlImage(*image, amount, grayMat);
        else grayText(t.gameObject(), isGray);
    });
}

// ---- the tutorial mask ----

void ZqUtilUI::ShowHighlightMaskLegacy(Component* c, const std::string& rectPath, float padding,
                                       bool isDynamic) {
    ZqUIHighlightMask* mask = maskOf(c);
    if (!mask) return;
    GameObject* target = GameObject::find(rectPath);
    if (!target) {
        EngineLog::instance().warning("ShowHighlightMaskLegacy: nothing at \"" + rectPath + "\"");
        return;
    }
    auto* rt = target->getComponent<RectTransform>();
    if (!rt) return;
    mask->SetTarget(rt, isDynamic, padding);
}

// A fixed rectangle has nothing to follow, so the last flag is ignored.
void ZqUtilUI::ShowHighlightMaskLegacy(Component* c, Rect rect, float padding, bool) {
    ZqUIHighlightMask* mask = maskOf(c);
    if (!mask) return;
    mask->SetTarget(rect, padding);
}

void ZqUtilUI::ShowHighlightMaskRect(Component* c, Vector4 rect) {
    // The vector goes through as min and max corners with no padding added, so the caller includes
    // any margin.
    if (ZqUIHighlightMask* mask = maskOf(c)) mask->SetMaskRect(rect);
}

void ZqUtilUI::CreateHighlightUI(GameObject* go, std::int32_t sortingOrder) {
    if (!go) return;
    Canvas* canvas = go->getComponent<Canvas>();
    if (!canvas) canvas = &go->addComponent<Canvas>();
    if (!go->getComponent<GraphicRaycaster>()) go->addComponent<GraphicRaycaster>();
    // A nested canvas uses its own sortingOrder only while overrideSorting is set; the raycaster
    // added above lets its controls receive touches there.
    canvas->overrideSorting = true;
    canvas->sortingOrder = sortingOrder;
}

void ZqUtilUI::RemoveHighlightUI(GameObject* go) {
    if (!go) return;
    // The raycaster first: it serves the canvas.
    if (auto* raycaster = go->getComponent<GraphicRaycaster>()) destroyImmediate(*raycaster);
    if (auto* canvas = go->getComponent<Canvas>()) destroyImmediate(*canvas);
}

void ZqUtilUI::SetRectMask2DPadding(Transform* trans, Vector4 padding) {
    if (!trans) return;
    if (auto* mask = trans->gameObject().getComponent<RectMask2D>()) mask->padding = padding;
}

void ZqUtilUI::UpdateUIClipArea(Transform* trans) {
    if (!trans) return;
    if (auto* clip = trans->gameObject().getComponent<ZqUIParticleClip>()) clip->UpdateClip();
}

void ZqUtilUI::SetButtonSfx(Transform& trans, int soundId) {
    auto* effect = trans.gameObject().getComponent<ZqUIButtonEffect>();
    if (!effect) throw std::invalid_argument("SetButtonSfx: " + trans.gameObject().name() + " has no ZqUIButtonEffect");
    effect->soundId = soundId;
}

void ZqUtilUI::ReopenGuideUIComps(Transform& guideUI) {
    GameObject& g = guideUI.gameObject();
    Canvas* canvas = g.getComponent<Canvas>();
    GraphicRaycaster* raycaster = g.getComponent<GraphicRaycaster>();
    ZqLuaBehavior* behavior = g.getComponent<ZqLuaBehavior>();
    Animator* animator = g.getComponent<Animator>();
    // All or nothing: a guide half switched on would take touches it cannot answer.
    const char* missing = !canvas ? "Canvas" : !raycaster ? "GraphicRaycaster" : !behavior ? "ZqLuaBehavior" : !animator ? "Animator" : nullptr;
    if (missing)
        throw std::invalid_argument(std::string("ReopenGuideUIComps: ") + g.name() + " has no " + missing);
    canvas->setEnabled(true);
    raycaster->setEnabled(true);
    behavior->setEnabled(true);
    animator->setEnabled(true);
}

// ---- coordinates ----

Vector2 ZqUtilUI::World2UILP(Vector3 worldPos, RectTransform& rect, Camera* camera) {
    // Null means the main camera. With no camera at all the result is (0, 0), which callers cannot
    // tell from a real point there.
    if (!camera) camera = Camera::main();
    if (!camera) return {0, 0};
    const Vector3 screen = camera->WorldToScreenPoint(worldPos);
    // The toolkit resolves every rectangle straight to screen pixels, so the
    // UI camera's own projection is the identity here.
    return rect.screenToLocal({screen.x, screen.y});
}

Vector2 ZqUtilUI::World2UIWP(Vector3 worldPos, RectTransform& rect, Camera* camera) {
    if (!camera) camera = Camera::main();
    if (!camera) return {0, 0};
    const Vector3 screen = camera->WorldToScreenPoint(worldPos);
    // Goes into the rectangle's space and back out, so the result is in screen pixels where
    // World2UILP gives local units.
    return rect.localToScreen(rect.screenToLocal({screen.x, screen.y}));
}

Vector3 ZqUtilUI::TransformPoint2World(Transform& trans, Vector3 point) {
    // multiplyPoint applies the translation too, so this suits positions and not directions.
    return trans.localToWorldMatrix().multiplyPoint(point);
}

Vector3 ZqUtilUI::TransformWorld2Point(Transform& trans, Vector3 point) {
    return trans.worldToLocalMatrix().multiplyPoint(point);
}

std::array<Vector3, 4> ZqUtilUI::GetRectTransformWolrdCorners(RectTransform& rect) {
    const auto c = rect.worldCorners();
    return {Vector3{c[0].x, c[0].y, 0}, Vector3{c[1].x, c[1].y, 0}, Vector3{c[2].x, c[2].y, 0},
            Vector3{c[3].x, c[3].y, 0}};
}

// ---- pointer and ray checks ----

bool ZqUtilUI::IsPointerOverUi(std::int32_t index) {
    EventSystem* es = EventSystem::current();
    if (!es) return false;
    const auto& touches = Engine::current().input().touches;
    // index is a place in the current touch list, not a finger id. The negative test comes first,
    // since the cast would turn -1 into a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= touches.size()) return false;
    return !es->RaycastAll(touches[static_cast<std::size_t>(index)].position).empty();
}

bool ZqUtilUI::IsPointerOverGameObject(Vector2 position) {
    EventSystem* es = EventSystem::current();
    return es && !es->RaycastAll(position).empty();
}

bool ZqUtilUI::CheckOverUIByRay() {
    const auto& touches = Engine::current().input().touches;
    if (touches.empty()) return false;
    return IsPointerOverGameObject(touches.front().position);
}

bool ZqUtilUI::RayCheck(Transform& trans) {
    Camera* camera = Camera::main();
    if (!camera) return false;
    const auto& input = Engine::current().input();
    auto hit = Physics::Raycast(camera->ScreenPointToRay({input.mousePosition.x, input.mousePosition.y, 0}));
    // The objects are compared by address, so a hit on a child's collider does not count for
    // trans.
    return hit && &hit->collider->gameObject() == &trans.gameObject();
}

std::int32_t ZqUtilUI::LayerBit(std::int32_t layer) {
    // The remainder of a negative number is negative in C++, so 32 is added and the remainder
    // taken again: -1 gives 31, and 33 gives 1.
    const std::int32_t n = ((layer % 32) + 32) % 32;
    return static_cast<std::int32_t>(1u << n);
}

GameObject* ZqUtilUI::GetRaycastGo(Camera* camera, std::int32_t layer) {
    return raycastGo(camera, LayerBit(layer));
}

GameObject* ZqUtilUI::GetRaycastGoMore(Camera* camera, std::int32_t layer, std::int32_t layer2) {
    // Example: layers 3 and 5 give 8 | 32 = 40, so a collider on either can be hit; naming one
    // layer twice changes nothing.
    return raycastGo(camera, LayerBit(layer) | LayerBit(layer2));
}

} // namespace zq
