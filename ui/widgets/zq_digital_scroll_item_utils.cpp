/*
 * Rolls one character cell by alternating two texts: in each half-step one climbs into place from
 * below while the other climbs out above and fades. StartRotate readies the glow, ends an earlier
 * roll and plays a looping sequence whose callbacks start the tweens and whose intervals wait for
 * them. Init or SetFontSize has to set the roll distance first, as it is 0 by default. Disabling
 * gives the glow back, and a later StartRotate finds or creates another.
 */
#include "ui/widgets/zq_digital_scroll_item_utils.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/render/renderer.h"
#include "platform/engine/transform.h"
#include "platform/media/tween.h"
#include "platform/media/tween_manager.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_pose.h"
#include "world/fx/zq_fx_mgr.h"

namespace zq {

namespace {
Text* textOf(Transform* t) { return t ? t->gameObject().getComponent<Text>() : nullptr; }
void setShown(Transform* t, bool on) {
    if (t && !t->gameObject().destroyed()) t->gameObject().setActive(on);
}
// A put: where the text starts a half-step, as zero-length tweens so that the
// half-step's tweens begun after them start from there.
void put(TweenManager& tm, Transform& t, Vector3 at, float scale, float alpha) {
    tm.DOLocalMove(t, at, 0);
    tm.DOScale(t, {scale, scale, scale}, 0);
    if (Text* g = textOf(&t)) tm.DOFade(*g, alpha, 0);
}
void go(TweenManager& tm, Transform& t, Vector3 to, float scale, float alpha, float time) {
    tm.DOLocalMove(t, to, time);
    tm.DOScale(t, {scale, scale, scale}, time);
    if (Text* g = textOf(&t)) tm.DOFade(*g, alpha, time);
}
std::string randomDigit() { return std::to_string(Engine::current().random().range(0, 9)); }
} // namespace

// Leaves out seq, effectFx and effect: with a shared effectFx, disabling one cell would destroy
// the other's glow.
ZqDigitalScrollItemUtils::ZqDigitalScrollItemUtils(const ZqDigitalScrollItemUtils& o)
    : Component(o), text1(o.text1), text2(o.text2), hight(o.hight), aniTime(o.aniTime), id(o.id),
      widthScale(o.widthScale), hightScale(o.hightScale), baseFontSize(o.baseFontSize), baseHight(o.baseHight),
      effectLayer(o.effectLayer) {}

// A copy's references still name the source's texts until they are remapped here; without this it
// would roll the source cell.
void ZqDigitalScrollItemUtils::remapReferences(const ObjectRemap& copies) {
    copies.apply(text1);
    copies.apply(text2);
    copies.apply(effect);
}

void ZqDigitalScrollItemUtils::Init(std::int32_t id_, std::int32_t size, std::int32_t hight_,
                                    std::int32_t effectLayer_) {
    id = id_;
    // With size 70, hight_ 35 and the default bases, the roll distance is 35, widthScale 2 and
    // hightScale 1.
    hight = 0.5f * static_cast<float>(size);
    widthScale = static_cast<float>(size) / static_cast<float>(baseFontSize);
    hightScale = static_cast<float>(hight_) / static_cast<float>(baseHight);
    effectLayer = effectLayer_;
    if (Transform* t = text2.get()) {
        // text2 waits hidden at the place where an incoming text starts its climb.
        UiPose::setLocalPosition(*t, {0, -0.5f * static_cast<float>(size), 0});
        setShown(t, false);
    }
}

void ZqDigitalScrollItemUtils::SetText(const std::string& str) {
    // Only text1 is written, since it is the text left showing at rest.
    if (Text* t = textOf(text1.get())) t->text = str;
}

void ZqDigitalScrollItemUtils::SetFontSize(std::int32_t size) {
    if (Text* t = textOf(text1.get())) t->fontSize = static_cast<float>(size);
    if (Text* t = textOf(text2.get())) t->fontSize = static_cast<float>(size);
    // Half-steps read hight when they begin, so a change during a roll counts from the next one.
    hight = static_cast<float>(size) * 0.5f;
    widthScale = static_cast<float>(size) / static_cast<float>(baseFontSize);
    if (Transform* t = text2.get()) UiPose::setLocalPosition(*t, {0, -static_cast<float>(size) * 0.5f, 0});
}

void ZqDigitalScrollItemUtils::SetFontColor(Color color) {
    if (Text* t = textOf(text1.get())) t->color = color;
    if (Text* t = textOf(text2.get())) t->color = color;
}

void ZqDigitalScrollItemUtils::SetHight(std::int32_t h) {
    hightScale = static_cast<float>(h) / static_cast<float>(baseHight);
}

void ZqDigitalScrollItemUtils::SetEffectLayer(std::int32_t layer) {
    // Kept for a glow created later; one already attached is changed through its renderers below.
    effectLayer = layer;
    if (Transform* e = effect.get())
        for (Renderer* r : e->gameObject().getComponentsInChildren<Renderer>(true)) r->sortingOrder = layer;
}

void ZqDigitalScrollItemUtils::ensureGlow() {
    // Looked up again on each roll, so a glow that was attached after an earlier call is picked up
    // here.
    effect = transform().find(kGlowName);
    // One glow per cell: none is asked for while the first is still loading.
    if (effect || effectFx) return;
    effectFx = ZqFxMgr::Instance().CreateFx(kGlowName, -1, nullptr, nullptr, nullptr, false);
    effectFx->transParent = &transform();
    effectFx->offset = {0, 0, 0};
    effectFx->rotation = Quaternion::identity();
    effectFx->scale = 1;
    effectFx->sortingOrder = effectLayer;
    effectFx->SetLayer(kLayerUI);
    // When the root exists already, parent, layer and order are applied directly.
    if (Transform* root = effectFx->transRoot.get()) {
        effectFx->DoSetParent(true);
        effectFx->SetLayer(kLayerUI);
        effectFx->sortingOrder = effectLayer;
        effectFx->DoSetOrderInLayer();
        root->setLocalScale({widthScale, hightScale, 1});
    }
    // Found only if it is a child by now; it stays hidden until StartRotate shows it.
    effect = transform().find(kGlowName);
    setShown(effect.get(), false);
}

void ZqDigitalScrollItemUtils::onDisable() {
    if (effectFx) {
        if (ZqFxMgr* fx = ZqFxMgr::TryInstance()) fx->DestroyFx(effectFx, false);
        // Clearing this lets ensureGlow create a new glow, as it returns early while effectFx is
        // set.
        effectFx.reset();
    }
    effect.reset();
}

void ZqDigitalScrollItemUtils::stopRoll() {
    if (seq) seq->Kill();
    seq.reset();
    // The half-steps' own tweens go with the roll.
    if (TweenManager* tm = TweenManager::current())
        for (Transform* t : {text1.get(), text2.get()}) {
            if (!t) continue;
            tm->KillTarget(t);
            // Fades are started on the Text and not on its transform, so they need a kill of their
            // own.
            if (Text* g = textOf(t)) tm->KillTarget(g);
        }
}

void ZqDigitalScrollItemUtils::StartRotate(const std::string& str) {
    TweenManager* tm = TweenManager::current();
    ensureGlow();
    setShown(effect.get(), true);
    setShown(text2.get(), true);
    // Has to come before the new sequence, or the old roll would go on moving the same two texts.
    stopRoll();
    if (!tm) return;
    // halfStep is copied into both callbacks; the shared pointer gives the copies one count.
    auto counter = std::make_shared<int>(0);
    // The callbacks can outlive the cell, so they hold a Ref and check it on each run.
    Ref<ZqDigitalScrollItemUtils> self(this);
    auto halfStep = [self, counter, str](bool first) {
        ZqDigitalScrollItemUtils* c = self.get();
        TweenManager* m = TweenManager::current();
        if (!c || !m) return;
        Transform* a = c->text1.get();
        Transform* b = c->text2.get();
        if (!a || !b) return;
        // Step A rolls text2 in, step B text1.
        Transform& in = first ? *b : *a;
        Transform& out = first ? *a : *b;
        if (first) {
            if (Text* t = textOf(b)) t->text = randomDigit();
        } else {
            // The second half-step sees counts 0 to 4 over the five loops, so only the last one,
            // at 4, brings in str. This test and the loop count below have to change together.
            if (Text* t = textOf(a)) t->text = *counter > 3 ? str : randomDigit();
            ++*counter;
        }
        // Both texts are reset first, so each half-step starts from the same pose wherever the
        // last one ended.
        put(*m, in, {0, -c->hight, 0}, 0.4f, 0.5f);
        put(*m, out, {0, 0, 0}, 1, 1);
        go(*m, in, {0, 0, 0}, 1, 1, c->aniTime);
        go(*m, out, {0, c->hight, 0}, 0.4f, 0, c->aniTime);
    };
    seq = std::make_shared<Sequence>();
    seq->AppendCallback([halfStep] { halfStep(true); });
    // As long as the tweens, so one half-step ends as the next begins; at the default 0.1 the roll
    // takes 5 x 2 x 0.1 = 1 second.
    seq->AppendInterval(aniTime);
    seq->AppendCallback([halfStep] { halfStep(false); });
    seq->AppendInterval(aniTime);
    seq->SetLoops(5, LoopType::Restart);
    seq->OnComplete([self, str] {
        ZqDigitalScrollItemUtils* c = self.get();
        if (!c) return;
        // Hiding the cell can run onDisable, which clears effect; setShown below then gets null
        // and does nothing.
        if (str.empty()) c->gameObject().setActive(false);
        else c->SetText(str);
        setShown(c->effect.get(), false);
        // The last half-step left text1 in place and text2 faded out above, so text2 can be hidden
        // without a visible jump.
        setShown(c->text2.get(), false);
    });
    seq->SetTarget(this);
    tm->Play(seq);
}

} // namespace zq
