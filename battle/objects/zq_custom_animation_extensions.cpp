#include "battle/objects/zq_custom_animation_extensions.h"

#include "core/common/zq_singleton.h"
#include "platform/engine/engine.h"
#include "platform/engine/player_loop.h"
#include "platform/render/material.h"

#include <algorithm>
#include <vector>

namespace zq {

namespace {

struct Tasks : ZqSingleton<Tasks> {
    std::vector<std::shared_ptr<MatCurveTask>> list;
};

// The engine's frame step of the tasks, by game time, after the components'
// updates; made with the engine's first task, so a client without material
// clips runs no system for them.
class MatCurveTicker {
public:
    explicit MatCurveTicker(Engine& engine) : engine_(engine) {
        system_ = engine.playerLoop().addSystem(Phase::Update, "battle: material curves", [this] {
            if (Tasks::TryInstance()) ZqCustomAnimationExtensions::Advance(engine_.time().deltaTime());
        });
    }
    ~MatCurveTicker() { engine_.playerLoop().removeSystem(system_); }
    MatCurveTicker(const MatCurveTicker&) = delete;
    MatCurveTicker& operator=(const MatCurveTicker&) = delete;

private:
    Engine& engine_;
    PlayerLoop::SystemId system_{};
};

void write(Material& m, const std::string& property, MatPropertyType type, float v) {
    switch (type) {
    case MatPropertyType::Float: m.SetFloat(property, v); return;
    case MatPropertyType::VectorX:
    case MatPropertyType::VectorY:
    case MatPropertyType::VectorZ:
    case MatPropertyType::VectorW: {
        Vector4 x = m.GetVector(property);
        float* c[] = {&x.x, &x.y, &x.z, &x.w};
        *c[static_cast<int>(type) - static_cast<int>(MatPropertyType::VectorX)] = v;
        m.SetVector(property, x);
        return;
    }
    case MatPropertyType::ColorR:
    case MatPropertyType::ColorG:
    case MatPropertyType::ColorB:
    case MatPropertyType::ColorA: {
        Color x = m.GetColor(property);
        float* c[] = {&x.r, &x.g, &x.b, &x.a};
        *c[static_cast<int>(type) - static_cast<int>(MatPropertyType::ColorR)] = v;
        m.SetColor(property, x);
        return;
    }
    }
}

void apply(MatCurveTask& t, Material& m) {
    const auto& clip = *t.clip;
    std::size_t n = std::min({clip.Curves.size(), clip.PropertyType.size(), clip.PropertyNames.size()});
    for (std::size_t i = 0; i < n; ++i)
        if (m.HasProperty(clip.PropertyNames[i]))
            write(m, clip.PropertyNames[i], clip.PropertyType[i], clip.Curves[i].Evaluate(t.time));
}

} // namespace

std::shared_ptr<MatCurveTask> ZqCustomAnimationExtensions::FindTask(const Material* material) {
    for (auto& t : Tasks::Instance().list)
        if (!t->ended && t->material.lock().get() == material) return t;
    return nullptr;
}

std::shared_ptr<MatCurveTask> ZqCustomAnimationExtensions::ZqDOAddMatAnimation(
    const std::shared_ptr<Material>& material, std::shared_ptr<const ZqActorMatAniItemProfile> clipData,
    float playSpeed) {
    if (!material || !clipData) return nullptr;
    if (auto running = FindTask(material.get())) running->ended = true;
    auto t = std::make_shared<MatCurveTask>();
    t->material = material;
    t->clip = std::move(clipData);
    t->speed = playSpeed;
    Tasks::Instance().list.push_back(t);
    if (Engine* e = Engine::tryCurrent()) e->extension<MatCurveTicker>();
    return t;
}

void ZqCustomAnimationExtensions::ZqDOPauseMatAnimation(const std::shared_ptr<Material>& material) {
    if (auto t = FindTask(material.get())) t->paused = true;
}

void ZqCustomAnimationExtensions::ZqDOPlayMatAnimation(const std::shared_ptr<Material>& material) {
    if (auto t = FindTask(material.get())) t->paused = false;
}

void ZqCustomAnimationExtensions::Advance(float dt) {
    auto& list = Tasks::Instance().list;
    // Tasks added by a curve's write start in the next frame.
    std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto t = list[i];
        if (t->ended || t->paused) continue;
        auto m = t->material.lock();
        if (!m) {
            t->ended = true;
            continue;
        }
        t->time += t->speed * dt;
        if (t->time >= t->clip->AniTime) {
            if (t->clip->IsLoop) {
                t->time = 0;
            } else {
                t->time = t->clip->AniTime;
                apply(*t, *m);
                t->ended = true;
                continue;
            }
        }
        apply(*t, *m);
    }
    std::erase_if(list, [](const std::shared_ptr<MatCurveTask>& t) { return t->ended; });
}

std::size_t ZqCustomAnimationExtensions::taskCount() { return Tasks::Instance().list.size(); }

} // namespace zq
