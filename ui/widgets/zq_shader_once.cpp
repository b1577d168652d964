/*
 * Keeps one entry per shader address in shared state, holding the arrived shader or the callbacks
 * that wait for it. Load answers from the entry when it has a shader; otherwise it queues the
 * callback, and only a new entry starts a load. Arrival stores the shader and runs the queue,
 * while failure erases the entry together with its waiting callbacks. MaterialOr uses Load to fill
 * an empty material slot.
 */
#include "ui/widgets/zq_shader_once.h"

#include "platform/base/process_state.h"
#include "platform/base/log.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "resources/assets/addressable_asset_manager.h"

#include <map>
#include <utility>
#include <vector>

namespace zq {

namespace {

struct Entry {
    std::shared_ptr<Shader> shader;
    std::vector<std::pair<Ref<Component>, ZqShaderOnce::Ready>> waiting;
};

struct State {
    std::map<std::string, Entry> entries;
    int requests = 0;
};

std::unique_ptr<State>& statePtr() {
    static std::unique_ptr<State> s;
    return s;
}

// The reset hook is registered once, although the state itself may be dropped by a reset and made
// again by the next call here.
State& state() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        detail::registerSingletonReset([] { statePtr().reset(); });
    }
    if (!statePtr()) statePtr() = std::make_unique<State>();
    return *statePtr();
}

} // namespace

int ZqShaderOnce::requests() { return statePtr() ? statePtr()->requests : 0; }

void ZqShaderOnce::MaterialOr(const std::string& address, Component& owner, std::shared_ptr<Material>& slot,
                              std::function<void()> init) {
    if (slot) {
        init();
        return;
    }
    // The slot is a member of owner: the callback runs only while it lives.
    Load(address, owner, [&slot, init = std::move(init)](const std::shared_ptr<Shader>& s) {
        slot = std::make_shared<Material>(s);
        init();
    });
}

void ZqShaderOnce::Load(const std::string& address, Component& owner, Ready ready) {
    State& st = state();
    auto [it, fresh] = st.entries.try_emplace(address);
    if (it->second.shader) {
        ready(it->second.shader);
        return;
    }
    it->second.waiting.emplace_back(Ref<Component>(owner), std::move(ready));
    // An entry that existed without a shader has a load under way, so this request only joins its
    // queue.
    if (!fresh) return;
    ++st.requests;
    std::function<void(const std::shared_ptr<Shader>&)> arrived = [address](const std::shared_ptr<Shader>& s) {
        auto found = state().entries.find(address);
        // After a reset during the load there is no entry, and the arrival is ignored.
        if (found == state().entries.end()) return;
        found->second.shader = s;
        // Moved to a local so the loop does not depend on the entry. The shader is stored before
        // it, so a callback that calls Load for the same address is answered at once.
        auto waiting = std::move(found->second.waiting);
        for (auto& [who, fn] : waiting)
            if (who.get()) fn(s);
    };
    AddressableAssetManager::TextAction failed = [address](const std::string&) {
        state().entries.erase(address);
    };
    try {
        AddressableAssetManager::LoadAsync<Shader>(address, nullptr, arrived, failed, false);
    } catch (const std::exception& e) {
        st.entries.erase(address);
        EngineLog::instance().error("the shader " + address + " cannot load: " + e.what());
    }
}

} // namespace zq
