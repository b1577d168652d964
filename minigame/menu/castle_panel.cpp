/*
 * Runs a purchase as a chain of steps: BtnFindObj picks a slot, EventChangeImg counts the pictures
 * down to it, EventDisableAnim commits the purchase, CloseANimPanel starts the hammer and
 * delayActive reveals the piece. The steps hand over through randomCastle, countChangeImg and
 * findout, where findout means a slot is picked but not yet paid for. A slot number indexes both
 * the saved castle list and the castle images, so the two have to keep the same order. The lists
 * may differ in length, and each access checks its own bounds.
 */
#include "minigame/menu/castle_panel.h"

#include "minigame/menu/menu_controller.h"
#include "minigame/menu/panel_objects.h"
#include "minigame/save/data_controller.h"
#include "minigame/save/data_param.h"
#include "minigame/save/utils.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/engine/engine.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <string>

namespace zq::minigame {

namespace {

std::vector<SaveCastle>* savedCastle() {
    DataController* data = DataController::instance();
    return data ? &data->saveCastle : nullptr;
}

// A slot outside the saved list also reads as not built, so callers that look for open slots keep
// to pieceCount.
bool built(int slot) {
    auto* saved = savedCastle();
    return saved && slot >= 0 && static_cast<std::size_t>(slot) < saved->size() &&
           (*saved)[static_cast<std::size_t>(slot)].unlock;
}

} // namespace

void CastlePanel::remapReferences(const ObjectRemap& copies) {
    for (Ref<Image>& piece : castle) copies.apply(piece);
    for (Ref<GameObject>* g : {&BG, &btnCloseAnimPanel, &effectTake, &btnBuy, &btnClose, &effectsmokehouse,
                               &effectsmokebua})
        copies.apply(*g);
    copies.apply(sk);
    copies.apply(priceText);
    copies.apply(coinText);
    copies.apply(coinallText);
    copies.apply(displayImg);
    copies.apply(AnimPanel);
}

int CastlePanel::pieceCount() const {
    auto* saved = savedCastle();
    return saved ? static_cast<int>(saved->size()) : 0;
}

bool CastlePanel::HasUnbuiltSlot() const {
    for (int slot = 0; slot < pieceCount(); ++slot)
        if (!built(slot)) return true;
    return false;
}

// The price depends on the castle level, not on the slot drawn. Null means the level has no price,
// which blanks the price text and makes BtnFindObj refuse.
const int* CastlePanel::price() const {
    const int level = DataParam::currentLevelCastle;
    if (level < 0 || static_cast<std::size_t>(level) >= prices.size()) return nullptr;
    return &prices[static_cast<std::size_t>(level)];
}

void CastlePanel::showPrice() {
    if (Text* t = priceText.get()) t->text = price() ? std::to_string(*price()) : "";
}

void CastlePanel::showCoins() {
    if (Text* t = coinText.get()) t->text = std::to_string(Utils::currentCoin);
}

void CastlePanel::showPieceIn(int slot) {
    Image* shown = displayImg.get();
    // A slot without an image leaves the previous picture in place.
    if (!shown || slot < 0 || static_cast<std::size_t>(slot) >= castle.size()) return;
    if (Image* piece = castle[static_cast<std::size_t>(slot)].get()) shown->sprite = piece->sprite;
}

void CastlePanel::DisplayBegin() {
    if (SkeletonGraphic* hammer = sk.get()) hammer->skeleton().SetToSetupPose();
    if (auto* saved = savedCastle())
        for (std::size_t i = 0; i < saved->size() && i < castle.size(); ++i)
            if (Image* piece = castle[i].get()) piece->gameObject().setActive((*saved)[i].unlock);
    showPrice();
}

// Only hides: a panel shown again during a draw keeps its buttons hidden.
void CastlePanel::onEnable() {
    showCoins();
    if (DataParam::currentLevelCastle >= pieceCount() || !HasUnbuiltSlot()) show(btnBuy, false);
    // A copy of a shown panel holds its original's subscription, not its own.
    SkeletonGraphic* hammer = sk.get();
    // Subscribes only when this panel does not already listen to the hammer's current animation
    // state, so enabling it twice does not make Event run twice per strike.
    if (hammer && !(hammerHandler_ != 0 && hammerEvents_.lock() == hammer->animationStateShared())) {
        hammerEvents_ = hammer->animationStateShared();
        hammerHandler_ = hammer->AnimationState().AddEventHandler(
            [this](TrackEntry& entry, std::string_view name) { Event(entry, name); });
    }
}

void CastlePanel::onDisable() {
    // The handler captures this panel, so it must be removed before the panel goes away. If the
    // animation state has already been destroyed, lock gives null and there is nothing to remove.
    if (auto events = hammerEvents_.lock()) events->RemoveEventHandler(hammerHandler_);
    hammerEvents_.reset();
    hammerHandler_ = 0;
}

void CastlePanel::Event(const TrackEntry& entry, std::string_view /*eventName*/) {
    if (entry.animation != "Bua dap") return;
    show(effectsmokebua, true);
    EngineLog::instance().info("======= Bua dap ========");
}

// With no piece left the button is hidden and a press changes nothing; at
// level 0 with slot 10 already built any unbuilt slot is drawn, so a press
// never waits for a slot that cannot come.
void CastlePanel::BtnFindObj() {
    // An active hammer or smoke means the previous piece is still being revealed, and a new draw
    // would overwrite the randomCastle that delayActive reads.
    if ((sk && sk->gameObject().activeSelf()) || isShown(effectsmokehouse)) return;
    const int* cost = price();
    if (!cost || Utils::currentCoin < *cost || !HasUnbuiltSlot()) return;
    // A press during a pending draw keeps the slot already picked and does not restart the
    // countdown.
    if (!findout) {
        if (DataParam::currentLevelCastle == 0 && kFirstSlot < pieceCount() && !built(kFirstSlot)) {
            randomCastle = kFirstSlot;
        } else {
            std::vector<int> open;
            for (int slot = 0; slot < pieceCount(); ++slot)
                if (!built(slot)) open.push_back(slot);
            // The list cannot be empty here, because HasUnbuiltSlot was checked above.
            randomCastle = open[static_cast<std::size_t>(Engine::current().random().range(0, static_cast<int>(open.size())))];
        }
        findout = true;
        countChangeImg = kDrawChanges;
        EngineLog::instance().info("random castle:" + std::to_string(randomCastle));
        AnimPlay();
    }
    show(btnBuy, false);
    show(btnClose, false);
}

void CastlePanel::AnimPlay() {
    if (!castle.empty()) showPieceIn(Engine::current().random().range(0, static_cast<int>(castle.size())));
    if (Animator* a = AnimPanel.get()) {
        a->gameObject().setActive(true);
        a->setEnabled(true);
    }
}

// With kDrawChanges at 10, the first nine calls show random pictures, built pieces included, and
// the tenth brings the count to 0 and shows the drawn slot. Further calls change nothing until the
// next draw.
void CastlePanel::EventChangeImg() {
    if (countChangeImg <= 0) return;
    --countChangeImg;
    if (countChangeImg > 0) {
        if (!castle.empty()) showPieceIn(Engine::current().random().range(0, static_cast<int>(castle.size())));
    } else {
        showPieceIn(randomCastle);
    }
}

// Builds only while a draw is pending: the clip's event raised twice charges
// once.
void CastlePanel::EventDisableAnim() {
    if (countChangeImg != 0 || !findout) return;
    UnlockCastle();
    show(btnCloseAnimPanel, true);
    show(effectTake, true);
    // CloseANimPanel returns early while this animator is enabled, so disabling it is what allows
    // the draw to be closed.
    if (Animator* a = AnimPanel.get()) a->setEnabled(false);
    if (Image* shown = displayImg.get()) {
        Transform& t = shown->gameObject().transform();
        Vector3 p = t.localPosition();
        // Centres the picture sideways and keeps the height at which the animation left it.
        t.setLocalPosition({0, p.y, 0});
    }
}

void CastlePanel::UnlockCastle() {
    auto* saved = savedCastle();
    if (!saved || randomCastle < 0 || static_cast<std::size_t>(randomCastle) >= saved->size()) return;
    (*saved)[static_cast<std::size_t>(randomCastle)].unlock = true;
    findout = false;
    // The cost must be taken before the level rises, because price reads the current level. With
    // prices 100 and 200 at level 0, this charges 100, and showPrice then displays 200.
    if (const int* cost = price()) Utils::currentCoin -= *cost;
    showCoins();
    // The level stops at the last slot: with 11 slots it reaches 10 after ten purchases and stays
    // there after the eleventh. A finished castle is therefore recognised by HasUnbuiltSlot, not
    // by the level.
    DataParam::currentLevelCastle = std::min(DataParam::currentLevelCastle + 1, pieceCount() - 1);
    showPrice();
    EngineLog::instance().info("pinpull: castle slot " + std::to_string(randomCastle) + ", coins " +
                               std::to_string(Utils::currentCoin));
}

void CastlePanel::CloseANimPanel() {
    if (AnimPanel && AnimPanel->enabled()) return;
    show(btnCloseAnimPanel, false);
    if (Animator* a = AnimPanel.get()) a->gameObject().setActive(false);
    show(effectTake, false);
    // The menu's castle panel plays the strike when there is one; otherwise this panel does it
    // itself.
    CastlePanel* panel = this;
    if (MenuController* menu = MenuController::Instance())
        if (CastlePanel* p = menu->castlePanel.get()) panel = p;
    if (randomCastle >= 0 && static_cast<std::size_t>(randomCastle) < castle.size())
        if (Image* piece = castle[static_cast<std::size_t>(randomCastle)].get())
            panel->DisplayEffectBua(piece->gameObject());
    startRoutine(delayActive());
}

// Uses only the target's position; delayActive activates the piece itself once the hammer is done.
void CastlePanel::DisplayEffectBua(GameObject& target) {
    SkeletonGraphic* hammer = sk.get();
    if (!hammer) return;
    hammer->gameObject().setActive(true);
    hammer->gameObject().transform().setPosition(target.transform().position());
}

Routine CastlePanel::delayActive() {
    co_await seconds(kHammerSeconds);
    if (SkeletonGraphic* hammer = sk.get()) hammer->gameObject().setActive(false);
    // Looked up after the wait, so it relies on randomCastle staying unchanged during the strike.
    Image* piece = randomCastle >= 0 && static_cast<std::size_t>(randomCastle) < castle.size()
                       ? castle[static_cast<std::size_t>(randomCastle)].get()
                       : nullptr;
    // BtnFindObj and CloseMe refuse while the smoke is active, so the panel accepts input again
    // only once the smoke is hidden.
    if (GameObject* smoke = effectsmokehouse.get()) {
        if (piece) smoke->transform().setPosition(piece->gameObject().transform().position());
        smoke->setActive(true);
    }
    show(effectsmokebua, false);
    if (piece) piece->gameObject().setActive(true);
    show(btnBuy, DataParam::currentLevelCastle < pieceCount() && HasUnbuiltSlot());
    show(btnClose, true);
}

void CastlePanel::CloseMe() {
    // The same condition as in BtnFindObj: the panel does not close in the middle of a reveal.
    if ((sk && sk->gameObject().activeSelf()) || isShown(effectsmokehouse)) return;
    gameObject().setActive(false);
}

void CastlePanel::GatherCastle() {
    if (load) return;
    if (GameObject* bg = BG.get())
        for (std::size_t i = 0; i < bg->transform().childCount(); ++i) {
            Image* img = bg->transform().getChild(i).gameObject().getComponent<Image>();
            // Children without an image are skipped and take no slot number. Images already listed
            // keep theirs, and new ones are appended, so the child order decides which saved slot
            // each new image belongs to.
            if (!img || std::any_of(castle.begin(), castle.end(), [img](const Ref<Image>& r) { return r.get() == img; }))
                continue;
            castle.emplace_back(img);
        }
    load = true;
}

bool CastlePanel::onMessage(std::string_view method) {
    return runNamed(*this, method,
                    {{"BtnFindObj", &CastlePanel::BtnFindObj},
                     {"CloseANimPanel", &CastlePanel::CloseANimPanel},
                     {"CloseMe", &CastlePanel::CloseMe}});
}

} // namespace zq::minigame
