/*
 * Opens, stacks and closes windows by name. CreateUI makes a record that waits in
 * listTempUIInstance_ until StackUI moves it to listCachedUI_ and gives it a sorting order; a
 * window with a blurred background waits there until the end of the frame. The template is then
 * loaded, and OnTemplate copies and binds it. RemoveUI leads to OnFinishedRemoveUI, at once or
 * through a timer event, and UpdateUIStack wakes the window left on top. Because a load may end
 * after its window was closed, isDestroying and holdsTemplate on the record decide which step
 * releases the template. Sub windows share the loading path but enter neither list.
 */
#include "ui/zq_ui_mgr.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/extensions/zq_eng_extension.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/render_texture.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "resources/assets/zq_res_mgr.h"
#include "sdk/ga_names.h"
#include "sdk/params_builder.h"
#include "sdk/sdk_agent.h"
#include "ui/zq_ui_base.h"
#include "ui/zq_ui_blur_effect.h"
#include "ui/zq_ui_blur_texture.h"
#include "ui/zq_ui_render_texture_ctrl.h"
#include "ui/zq_ui_types.h"
#include "world/quality/gfx_effect_type.h"
#include "world/quality/zq_game_const.h"
#include "world/quality/zq_gfx_mgr.h"

#include <algorithm>
#include <cmath>

namespace zq {

namespace {
bool isFloat(const ZqUIInstancePtr& r) { return r->layer() == FLOAT; }
bool isTopOrFloat(const ZqUIInstancePtr& r) { return r->layer() == TOP || r->layer() == FLOAT; }
// Null while the window has no root yet, as during loading, or when its root has no ZqUIBase; the
// callers check for it.
ZqUIBase* baseOf(const ZqUIInstancePtr& r) {
    Transform* t = r->transRoot.get();
    return t ? t->gameObject().getComponent<ZqUIBase>() : nullptr;
}
} // namespace

void ZqUIMgr::awake() {
    SetInstance(this);
    setTransUIRoot(&transform());
    uiCamera_ = transform().find("ui_camera");
    clickFx_ = transform().find("clickFx");
}

void ZqUIMgr::setTransUIRoot(Transform* t) {
    transUIRoot_ = t;
    ZqResMgr::SetUIRoot(t);
}

Vector2 ZqUIMgr::GetFitSize() {
    const auto& s = Engine::current().screen();
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    constexpr auto kWidth = static_cast<float>(ZqGameConst::StandardWidth);
    constexpr auto kHeight = static_cast<float>(ZqGameConst::StandardHeight);
    // The side to fix follows from h / w. A 1920 x 1080 screen has 0.56, so the height is 1334 and
    // the width ceil(1334 / 1080 * 1920) = 2372; a 1080 x 1920 screen has 1.78, so the width is
    // 750 and the height ceil(1333.3) = 1334.
    if (h / w < 1.6f) return {std::ceil(kHeight / h * w), kHeight};
    return {kWidth, std::ceil(kWidth / w * h)};
}

void ZqUIMgr::Track(const std::string& uiName) {
    PXSDK::GASDK::ParamsBuilder params;
    params.Append("ui_name", uiName);
    PXSDK::SDKAgent::GATrack(PXSDK::GASDK::EventType::GAME, "create_ui", &params);
}

// A name already on listCachedUI_ only gets the new parameter, and the callbacks passed along are
// dropped. A name still pending returns before Track, so the repeated call is not reported.
void ZqUIMgr::CreateUI(const std::string& uiName, const Value& param, ZqUIInstance::PathCallback notReady,
                       ZqUIInstance::LoadDone success, ZqUIInstance::PathCallback fail) {
    ForgetClosedScriptWindows();
    if (auto found = GetUIByName(uiName)) {
        if (ZqUIBase* b = baseOf(found)) b->ReceiveParam(param);
    } else {
        for (auto& p : listTempUIInstance_)
            if (p->uiName == uiName) return;
        if (!ZqUIConfig::Instance().Find(uiName)) {
            // Keeping a record would block the name for good: a later
            // configuration could never open it.
            EngineLog::instance().warning("ZqUIMgr.CreateUI: the window \"" + uiName +
                                          "\" is not configured");
        } else {
            auto r = ZqUIInstance::Create(uiName, param, false, std::move(notReady), std::move(success),
                                          std::move(fail));
            // Listed before the screenshot or the load starts, so that RemoveUI can find a pending
            // record by name and call it off.
            listTempUIInstance_.push_back(r);
            if (r->uiProperty->needBlurBg) {
                blurRequests_.push_back(uiName);
                startRoutine(DoScreenShot(r, param));
            } else {
                // Stacked before the load is requested: the place and sorting order then follow
                // the order of the calls, not the order in which templates arrive.
                StackUI(r);
                DoCreateUIAsync(r, false);
            }
        }
    }
    Track(uiName);
}

ZqUIBlurEffect* ZqUIMgr::blurTool() {
    // Looked up on first use and then kept. While the camera or its component is missing, the next
    // call looks again.
    if (!blurTool_.get())
        if (Transform* cam = uiCamera_.get()) blurTool_ = cam->gameObject().getComponent<ZqUIBlurEffect>();
    return blurTool_.get();
}

std::shared_ptr<ZqUIBlurTexture> ZqUIMgr::TakeScreenShot(const std::string& uiName) {
    ZqUIBlurEffect* blur = blurTool();
    if (!blur) {
        EngineLog::instance().warning("ZqUIMgr: no blur component on the UI camera; \"" + uiName +
                                      "\" opens without its blurred background");
        return nullptr;
    }
    ZqGfxMgr* gfx = ZqGfxMgr::Instance();
    blur->useBlur = gfx && gfx->isEffectOpened(UIGaussBlur);
    // A second window before the capture shares the picture that awaits it.
    auto waiting = awaitingCapture_.lock();
    // Sharing needs the component still enabled and still aimed at the waiting picture. If either
    // has changed, the next capture would not fill that picture, so a new one is made.
    if (!(waiting && blur->enabled() && blur->destRT == waiting->rt())) {
        const auto& s = Engine::current().screen();
        // An eighth of the screen each way: 1920 x 1080 gives 240 x 135.
        auto rt = RenderTexture::GetTemporary(s.width >> 3, s.height >> 3, 0);
        rt->name = "BlurBg";
        blur->destRT = rt;
        waiting = std::make_shared<ZqUIBlurTexture>(rt, blur);
        // Only a weak reference is kept here, so the picture goes as soon as the last window
        // holding it lets go, and lock() then yields null.
        awaitingCapture_ = waiting;
    }
    blur->setEnabled(true);
    return waiting;
}

// Both parameters are taken by value because the routine goes on after the caller has returned;
// references would dangle once it is resumed.
Routine ZqUIMgr::DoScreenShot(ZqUIInstancePtr uiInstance, Value param) {
    (void)param; // the record carries it
    uiInstance->blurTexture = TakeScreenShot(uiInstance->uiName);
    // The frame's rendering, and with it the capture, has happened by then; a
    // second CreateUI of the name meanwhile finds it pending and opens nothing.
    co_await endOfFrame();
    if (uiInstance->isDestroying) {
        // Removed while pending: it never opens.
        std::erase(listTempUIInstance_, uiInstance);
        uiInstance->blurTexture.reset();
        co_return;
    }
    StackUI(uiInstance);
    DoCreateUIAsync(uiInstance, true);
}

void ZqUIMgr::CreateBlurBg(Transform* transUI, std::shared_ptr<ZqUIBlurTexture> picture) {
    if (!transUI || !picture) return;
    GameObject& bg = GameObject::create("BlurBg");
    bg.addComponent<RectTransform>();
    auto& image = bg.addComponent<RawImage>();
    // The component's share keeps the picture alive as long as the background object. OnTemplate
    // has moved the record's share out by then, so nothing else on the window's side holds it.
    bg.addComponent<ZqUIRenderTextureCtrl>().rt = picture;
    ZqFw::ZqEngExtension::ChangeLayer(&bg.transform(), ZqGameConst::Layer_UI());
    image.texture = picture->rt();
    bg.transform().setParent(transUI, true);
    ZqFw::ZqEngExtension::LocalNormalize(&bg.transform());
    // Behind the window's other content.
    bg.transform().setAsFirstSibling();
    bg.getComponent<RectTransform>()->setSizeDelta(GetFitSize());
}

// Takes the record off the pending list and inserts it where its layer belongs, which keeps
// listCachedUI_ sorted as BOTTOM, STACK, then TOP and FLOAT. The argument must not refer to an
// element of either list, since erasing and inserting move the elements; callers pass their own
// copy of the pointer.
void ZqUIMgr::StackUI(const ZqUIInstancePtr& r) {
    std::erase(listTempUIInstance_, r);
    int layer = r->layer();
    int index = 0;
    if (layer == TOP || layer == FLOAT) {
        // The order builds on the last TOP or FLOAT window, or else on the last window of any
        // layer. On an empty list the first gets 200 and the next 220.
        int ref = GetLatestFloatOrTopUI();
        if (ref < 0 && !listCachedUI_.empty()) ref = static_cast<int>(listCachedUI_.size()) - 1;
        if (ref < 0 || listCachedUI_[static_cast<std::size_t>(ref)]->uiName == r->uiName)
            r->sortingOrder = TOP_SORTING_ORDER;
        else
            r->sortingOrder =
                listCachedUI_[static_cast<std::size_t>(ref)]->sortingOrder + SORTING_ORDER_OFFSET;
        listCachedUI_.push_back(r);
        // A FLOAT window neither hides nor puts to sleep what lies under it.
        if (layer == FLOAT) return;
        index = static_cast<int>(listCachedUI_.size());
    } else if (layer == BOTTOM) {
        // A new BOTTOM window goes under everything. The index of 1 covers only the window itself,
        // so no other window is hidden or put to sleep.
        listCachedUI_.insert(listCachedUI_.begin(), r);
        r->sortingOrder = BOTTOM_SORTING_ORDER;
        index = 1;
    } else if (layer == STACK) {
        // Example: with a BOTTOM window (order 10) and a TOP window listed, top is 0, so the new
        // window gets 10 + 20 = 30 and goes in at position 1, before the TOP window. The index of
        // 2 then covers the BOTTOM window and itself. With neither BOTTOM nor STACK windows the
        // order is 20.
        int top = GetTopUIIndex();
        r->sortingOrder =
            top < 0 ? SORTING_ORDER_START
                    : listCachedUI_[static_cast<std::size_t>(top)]->sortingOrder + SORTING_ORDER_OFFSET;
        int pos = top + 1;
        listCachedUI_.insert(listCachedUI_.begin() + pos, r);
        index = pos + 1;
    } else {
        return;
    }
    PostAddUI2Stack(r, index);
}

// Hides or puts to sleep the windows in the first index places of the list, leaving out the new
// window itself, FLOAT windows and windows not yet bound. Hiding and sleeping are separate: the
// first depends on the new window's property, the second on the number of STACK windows.
void ZqUIMgr::PostAddUI2Stack(const ZqUIInstancePtr& r, int index) {
    if (isFloat(r)) return;
    int stackCount = GetStackUICount();
    for (int i = 0; i < index && i < static_cast<int>(listCachedUI_.size()); ++i) {
        auto& c = listCachedUI_[static_cast<std::size_t>(i)];
        if (c == r || isFloat(c)) continue;
        Transform* root = c->transRoot.get();
        if (!root) continue;
        if (r->uiProperty && r->uiProperty->hideOtherWhenOpen) root->gameObject().setActive(false);
        // The count already includes a STACK window just inserted. The first one over a BOTTOM
        // window makes it 1 and leaves that window awake; a second makes it 2, and both windows
        // below it sleep.
        if (ZqUIBase* b = baseOf(c); b && stackCount > 1) {
            b->SleepUI();
            c->isSleep = true;
        }
    }
}

int ZqUIMgr::GetLatestFloatOrTopUI() const {
    for (int i = static_cast<int>(listCachedUI_.size()) - 1; i >= 0; --i)
        if (isTopOrFloat(listCachedUI_[static_cast<std::size_t>(i)])) return i;
    return -1;
}

// Finds the last BOTTOM or STACK window, passing over TOP and FLOAT ones; -1 when there is none.
// StackUI inserts right after it, which keeps TOP and FLOAT windows at the end.
int ZqUIMgr::GetTopUIIndex() const {
    for (int i = static_cast<int>(listCachedUI_.size()) - 1; i >= 0; --i)
        if (!isTopOrFloat(listCachedUI_[static_cast<std::size_t>(i)])) return i;
    return -1;
}

void ZqUIMgr::LoadUIAsync(const ZqUIInstancePtr& r, UITemplateSource::Done done) {
    if (!source_) {
        EngineLog::instance().error("ZqUIMgr: no template source; \"" + r->uiName + "\" cannot load");
        if (r->loadFailCallback) r->loadFailCallback(r->uiName);
        // Completion is reported on failure too, since TakeTemplate closes the waiting window from
        // there.
        done(nullptr);
        return;
    }
    // Kept while the source runs: the record may be removed from the list
    // inside the request.
    auto keep = r;
    source_->LoadPrefabAsync(
        kUIResType, r->uiName, r->notReadyCallback, std::move(done),
        [keep](const std::string& path) {
            if (keep->loadFailCallback) keep->loadFailCallback(path);
        },
        r->asyncLoad);
}

void ZqUIMgr::DoCreateUIAsync(const ZqUIInstancePtr& r, bool needBlurBg) {
    // A record that is bound or already loading is left alone, so it does not ask for its template
    // twice.
    if (r->transRoot.get() || r->isLoading) return;
    r->isLoading = true;
    // The load may outlive the manager, so the callback holds it through a Ref and does nothing
    // once it is gone. The record is held by its shared pointer and stays valid even after it has
    // left the list.
    Ref<ZqUIMgr> self(this);
    LoadUIAsync(r, [self, r, needBlurBg](const GameObject* tmpl) {
        if (ZqUIMgr* m = self.get()) m->OnTemplate(r, tmpl, needBlurBg);
    });
}

void ZqUIMgr::CloseWaitingFor(const ZqUIInstancePtr& r) {
    if (!r->triggerdResourceNotReadyWaiting) return;
    // Cleared before the removal, so each time the flag is set leads to one removal of the waiting
    // window at most.
    r->triggerdResourceNotReadyWaiting = false;
    RemoveUI(kWaitingUIName, false, true);
}

void ZqUIMgr::Release(const std::string& name) {
    if (!source_) return;
    source_->Unload(kUIResType, name);
    source_->UnloadAtlasByUI(name);
}

GameObject* ZqUIMgr::TakeTemplate(const ZqUIInstancePtr& r, const GameObject* tmpl) {
    // The waiting window goes whether the load succeeded or failed: a failed
    // load would otherwise leave it over the screen for good.
    CloseWaitingFor(r);
    if (!tmpl) return nullptr;
    // Closed while loading: OnFinishedRemoveUI and RemoveSubUI skipped the release because
    // holdsTemplate was still false, so the template that has now arrived is given back here.
    if (r->isDestroying) {
        Release(r->uiName);
        return nullptr;
    }
    // Marks that this record owes one Release. Whoever removes the window clears the flag before
    // releasing, so a repeated removal does not release again.
    r->holdsTemplate = true;
    return &instantiate(*tmpl);
}

void ZqUIMgr::OnTemplate(const ZqUIInstancePtr& r, const GameObject* tmpl, bool needBlurBg) {
    GameObject* made = TakeTemplate(r, tmpl);
    // A window that never gets its background gives its picture back.
    auto picture = std::move(r->blurTexture);
    if (!made) return;
    GameObject& root = *made;
    // The record gets its root before OnFinishedCreateUI, which reaches AwakeUI through
    // r->transRoot.
    r->OnLoadDone(root.transform(), true);
    OnFinishedCreateUI(r);
    if (needBlurBg) CreateBlurBg(&root.transform(), std::move(picture));
}

void ZqUIMgr::OnFinishedCreateUI(const ZqUIInstancePtr& r) {
    if (ZqUIBase* b = baseOf(r)) b->AwakeUI();
}

// The record goes on neither list, so RemoveUI, GetUIByName and the stacking do not see it, and
// the same name may be created several times. The caller keeps the returned record and closes it
// through RemoveSubUI.
ZqUIInstancePtr ZqUIMgr::CreateSubUI(const std::string& uiName, const Value& uiParam, Transform* parent,
                                     ZqUIInstance::PathCallback notReady, ZqUIInstance::LoadDone success,
                                     ZqUIInstance::PathCallback fail) {
    auto r =
        ZqUIInstance::Create(uiName, uiParam, true, std::move(notReady), std::move(success), std::move(fail));
    Ref<ZqUIMgr> self(this);
    Ref<Transform> par(parent);
    r->isLoading = true;
    LoadUIAsync(r, [self, r, par](const GameObject* tmpl) {
        if (ZqUIMgr* m = self.get()) m->OnSubTemplate(r, tmpl, par);
    });
    Track(uiName);
    return r;
}

void ZqUIMgr::OnSubTemplate(const ZqUIInstancePtr& r, const GameObject* tmpl, const Ref<Transform>& parent) {
    GameObject* made = TakeTemplate(r, tmpl);
    if (!made) return;
    GameObject& root = *made;
    root.setName(r->uiName);
    // The parent is held by a Ref because it may be destroyed during the load; the placing under
    // it is then skipped.
    if (Transform* p = parent.get()) {
        root.transform().setParent(p, true);
        root.transform().setLocalPosition({0, 0, 0});
        root.transform().setLocalRotation(Quaternion::identity());
        root.transform().setLocalScale({1, 1, 1});
    }
    r->OnLoadDone(root.transform(), true);
}

void ZqUIMgr::RemoveSubUI(const ZqUIInstancePtr& r) {
    if (!r || !r->isSubUI) return;
    if (Transform* t = r->transRoot.get()) {
        destroy(t->gameObject());
        if (r->holdsTemplate) {
            r->holdsTemplate = false;
            Release(r->uiName);
        }
    } else {
        // Not bound yet: the mark makes TakeTemplate give the template back when it arrives
        // instead of copying it.
        r->isDestroying = true;
    }
}

// For a sub window known by its object instead of its record. An object already destroyed is
// ignored, so its template is not released a second time.
void ZqUIMgr::RemoveSubUI(const std::string& uiName, GameObject* object) {
    if (!object || object->destroyed()) return;
    destroy(*object);
    Release(uiName);
}

void ZqUIMgr::ForgetClosedScriptWindows() {
    // Walks a copy, because OnFinishedRemoveUI erases from listCachedUI_.
    auto list = listCachedUI_;
    bool dropped = false;
    for (auto& r : list) {
        ZqUIBase* b = baseOf(r);
        if (!b || !b->ScriptsClosed()) continue;
        r->isDestroying = true;
        // The stack is not updated here, as that would call AwakeUI on remaining windows, whose
        // scripts may be closed as well. Clicks are restored once, after the loop.
        OnFinishedRemoveUI(r, false);
        dropped = true;
    }
    if (dropped) RestoreBottomBlockUI();
}

void ZqUIMgr::RemoveUI(const std::string& uiName, bool forceImmediately, bool updateStack) {
    ForgetClosedScriptWindows();
    auto r = GetUIByName(uiName);
    if (!r) {
        // A blurred window still pending is called off before it opens.
        for (auto& p : listTempUIInstance_)
            if (p->uiName == uiName) {
                p->isDestroying = true;
                p->blurTexture.reset();
            }
        return;
    }
    ZqEventMgr::Instance().SendEvent(ZqEventType::CORE_START_REMOVE_UI, Value(uiName));
    // A template arriving from now on is given back by TakeTemplate. Unless removal is immediate,
    // the window stays on the list, and GetUIByName still finds it, until the timer event runs.
    r->isDestroying = true;
    if (forceImmediately) {
        OnFinishedRemoveUI(r, updateStack);
        return;
    }
    Ref<ZqUIMgr> self(this);
    ZqEventMgr::Instance().SendTimerHandlerEvent(ZqEventType::CORE_REMOVE_UI_DELAY,
                                                 EventNoneHandler::from([self, r, updateStack] {
                                                     if (ZqUIMgr* m = self.get())
                                                         m->OnFinishedRemoveUI(r, updateStack);
                                                 }),
                                                 0.0f, 1);
}

void ZqUIMgr::OnFinishedRemoveUI(const ZqUIInstancePtr& r, bool updateStack) {
    auto it = std::find(listCachedUI_.begin(), listCachedUI_.end(), r);
    // Two RemoveUI calls before the timer event queue two completions; the second finds the record
    // gone and stops here, so nothing is destroyed, released or announced twice.
    if (it == listCachedUI_.end()) return;
    // The parameter must not refer to the list's own element, which this erase would replace with
    // its neighbour. The callers hand over a separate copy. Erasing first also means that handlers
    // of the finished event no longer find the window.
    listCachedUI_.erase(it);
    r->blurTexture.reset();
    if (Transform* t = r->transRoot.get()) destroy(t->gameObject());
    // A record still loading holds nothing yet: its completion releases the
    // template it receives, so releasing here too would release twice.
    if (r->holdsTemplate) {
        r->holdsTemplate = false;
        Release(r->uiName);
    }
    ZqEventMgr::Instance().SendEvent(ZqEventType::CORE_REMOVE_UI_FINISHED, Value(r->uiName));
    if (updateStack) {
        UpdateUIStack(r);
        RestoreBottomBlockUI();
    }
}

// Picks the last window that is neither FLOAT nor marked as always hidden, shows again what may be
// seen beneath it, then wakes it. Removing a FLOAT window changes nothing, since opening one hid
// nothing.
void ZqUIMgr::UpdateUIStack(const ZqUIInstancePtr& removed) {
    if (isFloat(removed)) return;
    ZqUIInstancePtr top;
    for (auto it = listCachedUI_.rbegin(); it != listCachedUI_.rend(); ++it)
        if (!isFloat(*it) && !(*it)->markAsAlwaysHide) {
            top = *it;
            break;
        }
    if (!top) return;
    if (!(top->uiProperty && top->uiProperty->hideOtherWhenOpen)) {
        // Shows windows from the top down, up to and including the first that hides others. With
        // A, then B that hides others, then C on top, B is shown again and A stays hidden.
        for (auto it = listCachedUI_.rbegin(); it != listCachedUI_.rend(); ++it) {
            auto& c = *it;
            if (isFloat(c) || c->markAsAlwaysHide || c->uiName == top->uiName) continue;
            c->SetActive(true);
            if (c->uiProperty && c->uiProperty->hideOtherWhenOpen) break;
        }
    }
    // Only the top window is woken; those shown beneath it keep their isSleep. A top window still
    // loading is skipped, as OnFinishedCreateUI calls its AwakeUI later.
    if (Transform* t = top->transRoot.get()) {
        top->SetActive(true);
        if (ZqUIBase* b = baseOf(top)) b->AwakeUI();
        ZqEventMgr::Instance().SendEvent(ZqEventType::CORE_AWAKE_UI_EXCEPT_CREATE, Value(top->uiName));
        top->isSleep = false;
        (void)t;
    }
}

// Lets clicks through to the last window on the list, of whatever layer, FLOAT included.
void ZqUIMgr::RestoreBottomBlockUI() {
    if (listCachedUI_.empty()) return;
    if (CanvasGroup* g = listCachedUI_.back()->canvasGroupRoot.get()) g->blocksRaycasts = true;
}

void ZqUIMgr::RemoveAllUI(const std::vector<std::string>* exclude, bool alwaysHide, bool updateStack,
                          bool forceImmediately) {
    ForgetClosedScriptWindows();
    // A copy, since an immediate RemoveUI erases from the list during the walk. Going backwards
    // closes the topmost windows first.
    auto list = listCachedUI_;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        auto& r = *it;
        if (exclude && std::find(exclude->begin(), exclude->end(), r->uiName) != exclude->end()) continue;
        if (alwaysHide) {
            // Hides instead of closing: the window stays listed with its template held, and the
            // mark keeps UpdateUIStack from showing it again.
            r->markAsAlwaysHide = true;
            if (Transform* t = r->transRoot.get()) t->gameObject().setActive(false);
        } else {
            RemoveUI(r->uiName, forceImmediately, updateStack);
        }
    }
    // With updateStack set, OnFinishedRemoveUI does this after each removal.
    if (!updateStack) RestoreBottomBlockUI();
}

// Only lifts the mark. The windows stay inactive until a later UpdateUIStack shows them.
void ZqUIMgr::ClearAlwaysHideSign() {
    for (auto& r : listCachedUI_) r->markAsAlwaysHide = false;
}

void ZqUIMgr::SetAllCacheUIClickState(bool isOpen) {
    for (auto& r : listCachedUI_)
        if (CanvasGroup* g = r->canvasGroupRoot.get()) g->blocksRaycasts = isOpen;
}

// Searches from the top of the list down and knows nothing of pending windows; null when the name
// is not listed.
ZqUIInstancePtr ZqUIMgr::GetUIByName(const std::string& uiName) const {
    for (auto it = listCachedUI_.rbegin(); it != listCachedUI_.rend(); ++it)
        if ((*it)->uiName == uiName) return *it;
    return nullptr;
}

bool ZqUIMgr::ContainsUI(const std::string& uiName) const { return GetUIByName(uiName) != nullptr; }

int ZqUIMgr::GetStackUICount() const {
    return static_cast<int>(std::count_if(listCachedUI_.begin(), listCachedUI_.end(),
                                          [](auto& r) { return r->layer() == STACK; }));
}

bool ZqUIMgr::IsUIActive(const std::string& uiName) const {
    for (auto& r : listCachedUI_)
        if (r->uiName == uiName)
            if (Transform* t = r->transRoot.get(); t && t->gameObject().activeSelf()) return true;
    return false;
}

bool ZqUIMgr::IsUISleep(const std::string& uiName) const {
    return std::any_of(listCachedUI_.begin(), listCachedUI_.end(),
                       [&](auto& r) { return r->uiName == uiName && r->isSleep; });
}

// TOP windows count here and only FLOAT ones are passed over. Windows marked as always hidden
// count too, unlike in UpdateUIStack.
ZqUIInstancePtr ZqUIMgr::GetTopUI() const {
    for (auto it = listCachedUI_.rbegin(); it != listCachedUI_.rend(); ++it)
        if (!isFloat(*it)) return *it;
    return nullptr;
}

std::optional<std::string> ZqUIMgr::GetBottomUI() const {
    // New BOTTOM windows go in at the front, so the first match is the newest.
    for (auto& r : listCachedUI_)
        if (r->layer() == BOTTOM) return r->uiName;
    return std::nullopt;
}

} // namespace zq
