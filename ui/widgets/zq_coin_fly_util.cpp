/*
 * Throws coins of three kinds from a start point, lets them drop in an arc, then draws them to a
 * box and pools them. Waking prepares one template per kind and measures the box's depth; Fly
 * gathers the coins and starts the arcs, each arc's end leads to land, and toPool closes a coin's
 * flight. The flying_ map ties a coin to its flight number, so late callbacks leave a reused coin
 * alone. The camera and box must be set before waking, or no coin flies.
 */
#include "ui/widgets/zq_coin_fly_util.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/util/zq_util.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/media/tween.h"
#include "platform/media/tween_manager.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_pose.h"
#include "ui/zq_ui_mgr.h"

#include <algorithm>
#include <mutex>

namespace zq {

namespace {

struct RigNames {
    std::string normal = "w", open = "w1";
};
// One static pair serves all instances, so SetRigName changes the names for each of them. The
// first call also registers the hook that restores the defaults.
RigNames& rigNames() {
    static RigNames names;
    static std::once_flag once;
    std::call_once(once, [] { detail::registerSingletonReset([] { rigNames() = RigNames{}; }); });
    return names;
}

void hide(Transform& t) { t.gameObject().setActive(false); }

// The kind a coin's name gives (its pool); -1 for another name.
std::int32_t kindOf(const Transform& coin) {
    // Fly names a coin after its kind, and that name is all that tells its pool: "2" gives 2,
    // while "3" or "10" gives -1.
    const std::string& n = coin.gameObject().name();
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '2') return n[0] - '0';
    return -1;
}

} // namespace

const std::string& ZqCoinFlyUtil::rigNormalName() { return rigNames().normal; }
const std::string& ZqCoinFlyUtil::rigOpenName() { return rigNames().open; }
void ZqCoinFlyUtil::SetRigName(const std::string& normal, const std::string& open) {
    rigNames().normal = normal;
    rigNames().open = open;
}

// Takes over the settings and the two references, but no templates, pools, flights or box
// measurement; a copy gets those from its own awake and flights.
ZqCoinFlyUtil::ZqCoinFlyUtil(const ZqCoinFlyUtil& o)
    : Component(o), flopEasy(o.flopEasy), flyToBoxEasy(o.flyToBoxEasy), FlyHeight(o.FlyHeight),
      FlyRangeX(o.FlyRangeX), flopDuration(o.flopDuration), flyToBoxDuration(o.flyToBoxDuration),
      openRigAnimDelay(o.openRigAnimDelay), normalRigAnimDelay(o.normalRigAnimDelay), transBox(o.transBox),
      camera(o.camera) {}

void ZqCoinFlyUtil::remapReferences(const ObjectRemap& copies) {
    copies.apply(transBox);
    copies.apply(camera);
}

void ZqCoinFlyUtil::awake() {
    Transform* tpl = transform().find("Template");
    if (!tpl) {
        EngineLog::instance().write(LogLevel::Error, "ZqCoinFlyUtil: no child \"Template\"; no coin flies",
                                    gameObject().name());
    } else {
        Transform* parent = tpl->parent();
        // The child itself is the template of kind 0, and kinds 1 and 2 are clones of it. All are
        // hidden until used, as a template can fly as a coin too.
        listTemplate[0] = tpl;
        for (int k = 1; k < 3; ++k) listTemplate[static_cast<std::size_t>(k)] = &instantiate(tpl->gameObject(), parent).transform();
        for (auto& t : listTemplate) {
            t->setParent(parent, false);
            hide(*t);
        }
    }
    Camera* cam = camera.get();
    Transform* box = transBox.get();
    if (cam && box) {
        // Fly needs the z of this point, as the depth at which it places the box's screen position
        // in the scene.
        sceneBoxPos = cam->WorldToScreenPoint(box->position());
        boxMeasured_ = true;
    }
}

// Fills in only what is still unset, so references set earlier win. It measures nothing, so it has
// to run before awake to have an effect on the measurement.
void ZqCoinFlyUtil::Init(Transform* transCamera, Transform* box) {
    if (!camera && transCamera) camera = transCamera->gameObject().getComponent<Camera>();
    if (!transBox && box) transBox = box;
}

std::size_t ZqCoinFlyUtil::pooled(std::int32_t kind) const {
    auto it = dicItemPool.find(kind);
    return it == dicItemPool.end() ? 0 : it->second.size();
}

// Null for a kind outside 0 to 2, and for each kind when waking found no template.
Transform* ZqCoinFlyUtil::templateOf(std::int32_t kind) const {
    if (kind < 0 || kind > 2) return nullptr;
    return listTemplate[static_cast<std::size_t>(kind)].get();
}

// Names just the first missing piece, in the order tested: with neither template nor camera, the
// log mentions the template alone. On success uiCamera is set.
bool ZqCoinFlyUtil::ready(SkeletonGraphic* box, Camera*& uiCamera) const {
    const char* missing = nullptr;
    uiCamera = nullptr;
    if (ZqUIMgr* ui = ZqUIMgr::Instance())
        if (Transform* t = ui->uiCamera()) uiCamera = t->gameObject().getComponent<Camera>();
    if (!listTemplate[0]) missing = "child \"Template\"";
    else if (!camera) missing = "camera";
    else if (!boxMeasured_) missing = "box object (transBox) when it woke";
    else if (!box) missing = "box graphic";
    else if (!uiCamera) missing = "UI camera";
    if (!missing) return true;
    EngineLog::instance().write(LogLevel::Error, std::string("ZqCoinFlyUtil: no ") + missing + "; no coin flies",
                                gameObject().name());
    return false;
}

// Works in two passes: the first collects the coins of each kind in listItem, the second throws
// them. dropCount bounds the random draw of each kind separately, not the total of the three.
void ZqCoinFlyUtil::Fly(Transform* start, SkeletonGraphic* box, std::int32_t dropCount) {
    Camera* uiCamera = nullptr;
    TweenManager* tm = TweenManager::current();
    if (!start) {
        EngineLog::instance().write(LogLevel::Error, "ZqCoinFlyUtil: no start; no coin flies", gameObject().name());
        return;
    }
    if (!ready(box, uiCamera) || !tm) return;
    Random& random = Engine::current().random();
    listItem.clear();
    for (std::int32_t k = 0; k < 3; ++k) {
        Transform* tpl = listTemplate[static_cast<std::size_t>(k)].get();
        if (!tpl) continue;
        auto& pool = dicItemPool[k];
        // Drops entries whose coin is gone; one taken from the pool below would be dereferenced as
        // null.
        std::erase_if(pool, [](const Ref<Transform>& c) { return !c; });
        const int n = random.range(1, dropCount);
        for (int i = 0; i < n; ++i) {
            Transform* coin = nullptr;
            if (static_cast<std::size_t>(i) < pool.size()) {
                coin = pool.front().get();
                pool.erase(pool.begin());
            } else if (i == 0 && !inFlight(*tpl)) {
                // Reached only when the pool is empty, so an idle template is spent before a clone
                // is made.
                coin = tpl;
            } else {
                coin = &instantiate(tpl->gameObject(), tpl->parent()).transform();
            }
            coin->gameObject().setName(std::to_string(k));
            coin->gameObject().setActive(true);
            coin->setParent(tpl->parent(), false);
            // A pooled coin still has the pose its last flight left, such as a scale of 0.3, and a
            // clone may copy a template in mid-flight.
            coin->setLocalPosition({0, 0, 0});
            coin->setLocalRotation(Quaternion::identity());
            coin->setLocalScale({1, 1, 1});
            listItem.emplace_back(coin);
        }
    }
    // The coins hang under this object, so it moves before they get their world positions; moved
    // later, it would carry them along.
    transform().setRotation(Quaternion::euler(start->eulerAngles() + Vector3{20, 0, 0}));
    transform().setPosition(start->position());
    mStartPos = start->position() + Vector3{0, 1.4f, 0};

    // The stand-in's UI rectangles lie on the screen already: a UI box's
    // pivot is its screen point; another object goes through the UI camera.
    Vector3 screen = box->gameObject().getComponent<RectTransform>()
                         ? UiPose::position(box->transform())
                         : uiCamera->WorldToScreenPoint(box->transform().position());
    // Screen x and y from the UI with the depth from awake give the scene point that appears over
    // the box.
    const Vector3 boxPoint = camera->ScreenToWorldPoint({screen.x, screen.y, sceneBoxPos.z});

    // The new number sets this flight apart from a coin's earlier ones. The flag below is shared
    // by the arcs of this call, so at most one landing opens the box.
    const std::uint64_t flight = ++flights_;
    auto firstLanded = std::make_shared<bool>(false);
    Ref<ZqCoinFlyUtil> self(this);
    Ref<SkeletonGraphic> boxRef(box);
    for (const Ref<Transform>& ref : listItem) {
        Transform& coin = *ref;
        flying_[&coin] = flight;
        coin.gameObject().setActive(true);
        coin.setPosition(mStartPos);
        coin.setLocalScale({0.6f, 0.6f, 0.6f});
        // The throw starts 1.4 above the start object and lands 1.2 lower, so coins come down 0.2
        // above it, up to FlyRangeX to either side.
        Vector3 landing = mStartPos + Vector3{random.range(-FlyRangeX, FlyRangeX), -1.2f, 0};
        auto arc = tm->DOPath(coin, Path(mStartPos, landing, 0.5f, 6),
                              random.range(0.8f * flopDuration, 1.2f * flopDuration));
        arc->SetEase(flopEasy).SetId(kTweenId);
        float a = static_cast<float>(random.range(-80, -30)), b = static_cast<float>(random.range(135, 180));
        tm->DORotate(coin, {a, b, 0}, 1)->SetId(kTweenId);
        Ref<Transform> coinRef(&coin);
        // The coin or this component may be gone when the arc ends, so both are looked up again
        // through their references.
        arc->OnComplete([self, coinRef, flight, firstLanded, boxRef, boxPoint] {
            ZqCoinFlyUtil* util = self.get();
            Transform* c = coinRef.get();
            if (!util || !c) return;
            bool first = !*firstLanded;
            *firstLanded = true;
            util->land(*c, flight, first, boxRef, boxPoint);
        });
    }
}

// Queues the rest of the flight as one sequence: a pause, the move to the box, then pooling. The
// first coin to land also carries the box's animations.
void ZqCoinFlyUtil::land(Transform& coin, std::uint64_t flight, bool first, Ref<SkeletonGraphic> box,
                         Vector3 boxPoint) {
    TweenManager* tm = TweenManager::current();
    if (!tm) return;
    Ref<ZqCoinFlyUtil> self(this);
    Ref<Transform> coinRef(&coin);
    // Whether the coin is still in this flight (pooling ends it).
    auto mine = [self, coinRef, flight]() -> Transform* {
        ZqCoinFlyUtil* util = self.get();
        Transform* c = coinRef.get();
        if (!util || !c) return nullptr;
        auto it = util->flying_.find(c);
        // If the coin was pooled in flight 4 and flies again in flight 5, the numbers differ and
        // the callbacks of flight 4 get null.
        return it != util->flying_.end() && it->second == flight ? c : nullptr;
    };
    // The move and the wait before pooling must have the same length, so both use this copy and
    // not the field, which could change in between.
    const float toBox = flyToBoxDuration;
    const Ease ease = flyToBoxEasy;
    auto seq = std::make_shared<Sequence>();
    seq->AppendInterval(0.3f);
    seq->AppendCallback([mine, toBox, ease, boxPoint] {
        TweenManager* m = TweenManager::current();
        Transform* c = mine();
        if (!m || !c) return;
        m->DOMove(*c, boxPoint, toBox)->SetDelay(0.3f).SetEase(ease).SetId(kTweenId);
        m->DOScale(*c, {0.3f, 0.3f, 0.3f}, toBox)->SetDelay(0.4f).SetId(kTweenId);
    });
    // With toBox at 0.5, the move starts at 0.3 + 0.3 and ends at 1.1, just when this wait of 0.8
    // is over. The scaling starts 0.1 later and would end at 1.2; toPool brings it to its end
    // value.
    seq->AppendInterval(toBox + 0.3f);
    seq->AppendCallback([self, mine] {
        if (Transform* c = mine()) self->toPool(*c, true);
    });
    if (first) {
        auto raised = std::make_shared<bool>(false);
        // Inserted callbacks sit at their own times from the start of the sequence, whatever steps
        // were appended.
        seq->InsertCallback(openRigAnimDelay, [self, box, raised] {
            ZqCoinFlyUtil* util = self.get();
            if (!util) return;
            ++util->rigCount_;
            *raised = true;
            ZqUtil::PlayRigAnim(box.get(), rigOpenName(), false);
            ZqEventMgr::Instance().SendTimerEvent(ZqEventType::OPEN_BOX, std::int32_t{0}, 0.2f, 1);
        });
        seq->InsertCallback(normalRigAnimDelay, [self, box] {
            ZqCoinFlyUtil* util = self.get();
            // While another flight's opening also counts, the count is 2 and the box stays open;
            // the opening left alone at 1 returns it to normal.
            if (util && util->rigCount_ == 1) ZqUtil::PlayRigAnim(box.get(), rigNormalName(), true);
        });
        // Completed or stopped: only an opening that counted itself is taken back.
        seq->OnKill([self, raised] {
            if (ZqCoinFlyUtil* util = self.get(); util && *raised) --util->rigCount_;
        });
    }
    // The target is this component and not the coin, because toPool kills the coin's tweens from
    // inside this sequence, which must go on to its remaining box callbacks.
    seq->SetId(kTweenId).SetTarget(this);
    tm->Play(seq);
}

void ZqCoinFlyUtil::toPool(Transform& coin, bool arrived) {
    // From here on the pending callbacks of this flight no longer find the coin.
    flying_.erase(&coin);
    // Its motion ends here (at its end values when the coin arrived), so that
    // nothing left of this flight moves the coin once it flies again.
    if (TweenManager* tm = TweenManager::current()) tm->KillTarget(&coin, arrived);
    hide(coin);
    std::int32_t kind = kindOf(coin);
    if (kind < 0) return;
    auto& pool = dicItemPool[kind];
    // A second entry for the same coin would let one flight hand it out twice.
    for (const auto& c : pool)
        if (c.get() == &coin) return;
    pool.emplace_back(&coin);
}

void ZqCoinFlyUtil::onDisable() {
    // Coins still under way are pooled at once, stopped where they are. The loop walks a copy, so
    // a change to listItem cannot upset it.
    for (const Ref<Transform>& ref : std::vector<Ref<Transform>>(listItem))
        if (Transform* c = ref.get(); c && inFlight(*c)) toPool(*c, false);
}

// Cubic curve from p0 at t = 0 to p3 at t = 1; halfway the weights are 1/8, 3/8, 3/8 and 1/8.
Vector3 ZqCoinFlyUtil::BezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

// Quadratic curve that is pulled towards center without reaching it: halfway the weights are 1/4,
// 1/2 and 1/4.
Vector3 ZqCoinFlyUtil::GetBezierPoint(float t, Vector3 start, Vector3 center, Vector3 end) {
    float u = 1 - t;
    return start * (u * u) + center * (2 * t * u) + end * (t * t);
}

std::vector<Vector3> ZqCoinFlyUtil::Path(Vector3 startTrans, Vector3 endTrans, float centerCtl,
                                         std::int32_t segmentNum) {
    float h = Engine::current().random().range(FlyHeight, 1.2f * FlyHeight);
    // With centerCtl at 0.5 this is the midpoint raised by h, so the curve itself rises h / 2
    // above the midpoint halfway along.
    Vector3 control = (startTrans + endTrans) * centerCtl + Vector3{0, h, 0};
    std::vector<Vector3> points;
    // Starts at 1, so the start point is left out and the last point is the end: 6 segments give t
    // = 1/6 to 1. A count of zero or less gives an empty path.
    for (std::int32_t i = 1; i <= segmentNum; ++i)
        points.push_back(GetBezierPoint(static_cast<float>(i) / static_cast<float>(segmentNum), startTrans, control,
                                        endTrans));
    return points;
}

} // namespace zq
