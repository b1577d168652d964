/*
 * Exposes the actor record and the actor manager to Lua. The bindings are thin lambdas that
 * forward to the C++ members and adapt what differs between the two sides: optional arguments,
 * delegates turned into callbacks, and lists reduced to one value. One entry point runs the
 * loader, manager and helper binders on the same Lua state. Scripts obtain records from the
 * manager or construct them directly, then drive them through the methods bound here.
 */
#include "world/actors/lua/actors_lua.h"

#include "config/model_cfg.h"
#include "core/sequence/zq_sequence.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_delegate.h"
#include "world/actors/lua/actors_lua_classes.h"
#include "world/actors/zq_actor_loader.h"
#include "world/actors/zq_actor_mgr.h"

namespace zq {

namespace {

using TextFn = Delegate<void(std::string)>;
using InfoFn = Delegate<void(ZqFxInfoPtr)>;

// A script's callback as the effect manager takes it; none stays none.
template <class Callback, class Fn>
Callback callback(Fn f) {
    // Wrapping an empty delegate in the lambda below would give a callback that tests as set, so
    // the empty case has to leave first.
    if (!f) return nullptr;
    // The delegate is captured by value, so the callback can outlive this call. The generic
    // parameter lets one wrapper serve both the text and the effect-info signatures.
    return [f](const auto& arg) { f(arg); };
}

// The defaults lists fill trailing parameters that a script leaves out. For example,
// PlayAnim("hurt") arrives as exitTime 0 and fxDelay 0, and PlayMeshMatAni without a speed arrives
// with 1. When a parameter is added to a method, its defaults list has to be checked too, since
// the values match the last parameters by position.
void bindLoader(lua::LuaState& state) {
    using namespace lua;
    using L = ZqActorLoader;
    // Registering the delegate type under this name lets scripts write
    // ActorLoadFinishDelegate(function(l, p) ... end) and hand the result to SetCallback, whose
    // second argument comes back as p.
    bindDelegateType<void(const std::shared_ptr<L>&, const Value&)>(state, "ActorLoadFinishDelegate");
    // The modelCfg getter casts const away so that it yields the same pointer type its setter
    // takes; scripts therefore get the shared config object itself and not a copy. The animator
    // has a getter and no setter, so scripts can use it but not replace it. transRoot and
    // transParent are handed out as plain pointers, which do not keep the transform alive.
    ClassBuilder<L>(state, "ZqActorLoader")
        .constructor<>()
        .field<&L::modelId>("modelId")
        .property(
            "modelCfg", [](L& l) { return std::const_pointer_cast<ModelCfg>(l.modelCfg); },
            [](L& l, std::shared_ptr<ModelCfg> cfg) { l.modelCfg = std::move(cfg); })
        .property(
            "transRoot", [](L& l) { return l.transRoot.get(); }, [](L& l, Transform* t) { l.transRoot = t; })
        .property("animator", [](L& l) { return l.animator.get(); })
        .property(
            "transParent", [](L& l) { return l.transParent.get(); }, [](L& l, Transform* t) { l.transParent = t; })
        .field<&L::resName>("resName")
        .property("destroyToClearSequence",
                  [](L& l) {
                      // The C++ side keeps a list of sequences, but scripts see a single value,
                      // the one added last. Calling back() on an empty list is undefined, so that
                      // case is answered with a null pointer first.
                      return l.destroyToClearSequence.empty() ? std::shared_ptr<ZqSequence>()
                                                              : l.destroyToClearSequence.back();
                  })
        .field<&L::isInCardUI>("isInCardUI")
        .field<&L::usePostprocess>("usePostprocess")
        .field<&L::lifeTime>("lifeTime")
        .field<&L::markAsDestroyed>("markAsDestroyed")
        .method("Init", [](L& l, std::shared_ptr<ModelCfg> cfg, bool battle) { l.Init(std::move(cfg), battle); })
        .method("SetParent",
                [](L& l, Transform* parent, bool force, Vector3 offset, Vector3 rot, float scale) {
                    // No defaults are given here, so the binding supplies no offset, rotation or
                    // scale of its own; the script states all five arguments.
                    l.SetParent(parent, force, offset, rot, scale);
                })
        .method("SetParentById",
                [](L& l, std::uint32_t virId, int type, bool force, Vector3 offset, Vector3 rot, float scale) {
                    // Takes an id and a type where SetParent takes a transform; the remaining
                    // arguments keep the same order.
                    l.SetParentById(virId, type, force, offset, rot, scale);
                })
        .method("RegisterTRootToGameObj", [](L& l, std::uint32_t virId) { l.RegisterTRootToGameObj(virId); })
        .method("SetCallback", [](L& l, L::ActorLoadFinishDelegate h,
                                  const Value& param) { l.SetCallback(std::move(h), param); },
                defaults(Value()))
        .method("SetLayer", [](L& l, int layer) { l.SetLayer(layer); })
        .method("SetOrderInLayer", [](L& l, int order) { l.SetOrderInLayer(order); })
        .method("SetHighlight", [](L& l, bool show, bool battle) { l.SetHighlight(show, battle); })
        .method("SetDefaultMat", [](L& l, int mask) { l.SetDefaultMat(mask); })
        .method("RefreshDefaultMat", [](L& l, int mask) { l.RefreshDefaultMat(mask); })
        .method("OnLoadDone", [](L& l, Transform* root) { l.OnLoadDone(root); })
        .method("HideAllMesh", [](L& l, bool hide) { l.HideAllMesh(hide); })
        .method("RegistNewScaleList", [](L& l, float v) { return l.RegistNewScaleList(v); })
        .method("UnregistScaleValue", [](L& l, int id) { l.UnregistScaleValue(id); })
        .method("DoScale", [](L& l, float time) { l.DoScale(time); })
        .method("StopScale", [](L& l) { l.StopScale(); })
        .method("RecoveryScale", [](L& l) { l.RecoveryScale(); })
        .method("Recovery", [](L& l, float t) { l.Recovery(t); })
        .method("AttachMatToMesh", [](L& l, const std::string& mat, int count,
                                      const std::string& mesh) { return l.AttachMatToMesh(mat, count, mesh); },
                defaults(std::string()))
        .method("ChangeMaterialByMeshName",
                [](L& l, const std::string& mat, int count, const std::string& mesh) {
                    // With the mesh name left out, an empty string is passed on, the same
                    // convention as AttachMatToMesh above.
                    return l.ChangeMaterialByMeshName(mat, count, mesh);
                },
                defaults(std::string()))
        .method("PlayMeshMatAni", [](L& l, const std::string& mat, std::vector<std::string> clips,
                                     float speed) { l.PlayMeshMatAni(mat, clips, speed); },
                defaults(1.0f))
        .method("PauseMeshMatAni", [](L& l, const std::string& mesh) { l.PauseMeshMatAni(mesh); },
                defaults(std::string()))
        .method("ResumeMeshMatAni", [](L& l, const std::string& mesh) { l.ResumeMeshMatAni(mesh); },
                defaults(std::string()))
        .method("RecoveryBaseMat", [](L& l) { l.RecoveryBaseMat(); })
        .method("ClearAttachMat", [](L& l) { l.ClearAttachMat(); })
        .method("InitMatAniItem", [](L& l) { l.InitMatAniItem(); })
        .method("CreateSubActor", [](L& l) { l.CreateSubActor(); })
        .method("CreateActorEffect",
                [](L& l, int id, TextFn notReady, InfoFn success, TextFn fail) {
                    // Each delegate is converted separately, so a script may pass nil for one and
                    // a function for the next, as in CreateActorEffect(3001, nil, onSuccess). The
                    // effect record is also returned, so a script can use it without giving a
                    // callback.
                    return l.CreateActorEffect(id, callback<ZqFxMgr::TextCallback>(notReady),
                                               callback<ZqFxMgr::InfoCallback>(success),
                                               callback<ZqFxMgr::TextCallback>(fail));
                },
                defaults(TextFn(), InfoFn(), TextFn()))
        .method("SetSubObjActive", [](L& l, int id, bool active) { l.SetSubObjActive(id, active); })
        .method("AnimatorGetFloat", [](L& l, const std::string& name) { return l.AnimatorGetFloat(name); })
        .method("AnimatorSetFloat", [](L& l, const std::string& name, float v) { l.AnimatorSetFloat(name, v); })
        .method("PlayAnim", [](L& l, const std::string& name, float exitTime,
                               float fxDelay) { l.PlayAnim(name, exitTime, fxDelay); },
                defaults(0.f, 0.f))
        .method("PlayMatAnim", [](L& l, const std::string& name,
                                  std::shared_ptr<ZqSequence> seq) { l.PlayMatAnim(name, std::move(seq)); },
                defaults(std::shared_ptr<ZqSequence>()))
        .method("CheckPlayDeadAnimation", [](L& l, const std::string& name) { l.CheckPlayDeadAnimation(name); })
        .method("DoDeadEffect",
                [](L& l, int type, std::optional<std::string> mesh, std::optional<std::string> trigger, float delay) {
                    // The optionals let a script pass nil in the middle of the argument list.
                    // DoDeadEffect(2, nil, "pulse", 0) becomes type 2, mesh "", trigger "pulse",
                    // delay 0, so nil and an empty string mean the same to the loader.
                    l.DoDeadEffect(type, mesh.value_or(""), trigger.value_or(""), delay);
                },
                defaults(std::optional<std::string>(), std::optional<std::string>(), 0.f))
        .method("SetAnimatorSpeed", [](L& l, float speed) { l.SetAnimatorSpeed(speed); })
        .method("PauseAnim", [](L& l) { l.PauseAnim(); })
        .method("ContinueAnim", [](L& l) { l.ContinueAnim(); })
        .method("GetCurAnimLeftTime", [](L& l) { return l.GetCurAnimLeftTime(); })
        .method("StopAllSound", [](L& l) { l.StopAllSound(); });
}

// Records cross this boundary as shared pointers. A script variable therefore keeps its record
// alive after DestroyActor, and reading markAsDestroyed on it afterwards is still valid.
void bindManager(lua::LuaState& state) {
    using namespace lua;
    using M = ZqActorMgr;
    using Loader = std::shared_ptr<ZqActorLoader>;
    // The three create methods default their flags to false, so CreateActor(id) equals
    // CreateActor(id, false, false, false). The constructor and the instance property both return
    // the same reference, which makes ZqActorMgr() == ZqActorMgr.instance hold in scripts.
    ClassBuilder<M>(state, "ZqActorMgr")
        // The single instance: a second manager would split the pool.
        .constructorFn([]() -> M& { return M::Instance(); })
        .staticProperty("instance", []() -> M& { return M::Instance(); })
        .method("InitDynamicBoneSetting",
                [](M& m, std::optional<std::vector<std::string>> names) {
                    // nil leaves the current list untouched, whereas an empty table is passed on
                    // as an empty list. The two are not interchangeable for a script that wants to
                    // clear the setting.
                    if (names) m.InitDynamicBoneSetting(*names);
                })
        .method("RegisterDefaultMatType", [](M&, int type, const std::string& name) {
            // The C++ function is static but is bound as a method, so scripts call it with a colon
            // like the others; the instance they pass is ignored.
            M::RegisterDefaultMatType(type, name);
        })
        .method("CreateActor", [](M& m, int id, bool forceAsync, bool inCard,
                                  bool post) { return m.CreateActor(id, forceAsync, inCard, post); },
                defaults(false, false, false))
        .method("CreateBattleActor", [](M& m, int id, bool forceAsync) { return m.CreateBattleActor(id, forceAsync); },
                defaults(false))
        .method("CreateActorWeapon", [](M& m, int id, bool forceAsync) { return m.CreateActorWeapon(id, forceAsync); },
                defaults(false))
        .method("DestroyActor", [](M& m, Loader l) { m.DestroyActor(l); })
        .method("ClearActorLoaderOnHoldSequence", [](M& m, Loader l) { m.ClearActorLoaderOnHoldSequence(l); })
        .method("RegistSequenceGoingToDestroy",
                [](M& m, Loader l, float delay, ZqSequenceCallback cb, ZqSequenceParams params) {
                    // The callback has no default and must be given; the parameter list may be
                    // left out and is then empty. Both are moved, since the lambda owns its
                    // copies.
                    m.RegistSequenceGoingToDestroy(l, delay, std::move(cb), std::move(params));
                },
                defaults(ZqSequenceParams()))
        .method("ClearActorPool", [](M& m) { m.ClearActorPool(); });
}

} // namespace

// Transform, Vector3, ZqSequence and ModelCfg appear in the signatures above but are not bound
// here. The modules that bind them have to be on the same state first, or scripts could not supply
// or use those values.
void registerActorsLua(lua::LuaState& state) {
    bindLoader(state);
    bindManager(state);
    bindAnimationHelpers(state);
}

} // namespace zq
