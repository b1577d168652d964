#pragma once
#include "platform/engine/math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zq {

class Camera;
class CanvasGroup;
class Component;
class GameObject;
class Image;
class Material;
class RectTransform;
class Transform;

// ZqUtil's UI family: what the scripts do to UI objects without the toolkit's
// types (showing, sizes, gray states of widget trees, the tutorial mask,
// world/screen/UI coordinates, the safe area, touches over the UI or over a
// scene object). It needs the window manager and the content layer, which lie
// above core/util, so the family is a class of its own here. Main thread.
class ZqUtilUI {
public:
    ZqUtilUI() = delete;

    static constexpr const char* kCommonGrayMaterial = "Shader/Materials/ui_common_gray";
    static constexpr const char* kCtrlGrayMaterial = "Shader/Materials/ui_ctrl_gray";

    // --- objects and layout (null targets ignored) ---
    static void SetActive(Component* c, bool isActive);
    static void SetActive(GameObject* go, bool isActive);
    static void SetCanvasGroupActive(CanvasGroup& cg, bool isActive);
    // Throws std::invalid_argument when there is no child at the path.
    static Image* GetImage(Transform& trans, const std::string& path);
    static void SetUISize(RectTransform* rt, float width, float height);
    static void SetUIAnchoredPosX(Transform* trans, float x);
    static GameObject& CreateEmptyUI(const std::string& name, Transform* parent);
    static void AdapteBySafeArea(Transform* transMain);
    // The padding (left, bottom, right, top) of the object's rectangular
    // mask; nothing without one.
    static void SetRectMask2DPadding(Transform* trans, Vector4 padding);
    // Re-clips the object's effects after its mask or list moved; nothing
    // without a ZqUIParticleClip.
    static void UpdateUIClipArea(Transform* trans);
    // Throws std::invalid_argument when the object has no ZqUIButtonEffect.
    static void SetButtonSfx(Transform& trans, int soundId);
    // Enables the guide window root's canvas, raycaster, script behaviour and
    // animator; all four must be there (std::invalid_argument naming the
    // first missing one, before anything is enabled).
    static void ReopenGuideUIComps(Transform& guideUI);

    // --- gray states ---
    // The material is fetched (once for the run) and applied when it arrives;
    // the latest request for an object wins, so a clearing that comes while
    // the material is on its way is not undone by its arrival.
    static void SetColorToGray(Transform* obj, bool isGray);
    static void SetColorToGrayCtrl(Transform* obj, bool isGray, float value);
    static void DoSetColorToGray(Transform* obj, bool isGray, const std::shared_ptr<Material>& grayMat);
    static void DoSetColorToGrayCtrl(Transform* obj, bool isGray, float value,
                                     const std::shared_ptr<Material>& grayMat);

    // --- the tutorial mask on the component's object (nothing without one) ---
    // Throws std::invalid_argument when no object is at the path.
    static void ShowHighlightMaskLegacy(Component* c, const std::string& rectPath, float padding,
                                        bool isDynamic);
    static void ShowHighlightMaskLegacy(Component* c, Rect rect, float padding, bool isDynamic);
    static void ShowHighlightMaskRect(Component* c, Vector4 rect);
    static void CreateHighlightUI(GameObject* go, std::int32_t sortingOrder);
    static void RemoveHighlightUI(GameObject* go);

    // --- coordinates ---
    static Vector2 World2UILP(Vector3 worldPos, RectTransform& rect, Camera* camera);
    static Vector2 World2UIWP(Vector3 worldPos, RectTransform& rect, Camera* camera);
    static Vector3 TransformPoint2World(Transform& trans, Vector3 point);
    static Vector3 TransformWorld2Point(Transform& trans, Vector3 point);
    static std::array<Vector3, 4> GetRectTransformWolrdCorners(RectTransform& rect);

    // --- pointer and ray checks ---
    static bool IsPointerOverUi(std::int32_t index);
    static bool IsPointerOverGameObject(Vector2 position);
    static bool CheckOverUIByRay();
    static bool RayCheck(Transform& trans);
    static GameObject* GetRaycastGo(Camera* camera, std::int32_t layer);
    static GameObject* GetRaycastGoMore(Camera* camera, std::int32_t layer, std::int32_t layer2);
    // The bit of one layer number (taken modulo 32).
    static std::int32_t LayerBit(std::int32_t layer);
};

} // namespace zq
