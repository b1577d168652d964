#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/lua/lua_state.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct lua_State;

namespace zq {

namespace lua {
class LuaLooper;
}

// The Lua host: owns the game's one Lua state. Its creation work (awake)
// creates the state, opens the C modules, lets the battle core register its
// functions, registers the binding modules that the LuaModuleList on its
// object names (none without one), and makes this component the host of
// routines started from Lua; its start runs "Main.lua" and adds the looper.
// Neither is guarded: an error ends that callback with the error in the
// engine log, and a failed "Main.lua" leaves the host without a looper (and
// StartFailed() true). Script errors name the file and whether it came from
// the update folder or the package. The current host (Instance()) is set at
// its creation and cleared when it is destroyed or by the restarter.
class LuaManager : public Component, public ComponentInstance<LuaManager> {
public:
    std::unique_ptr<lua::LuaState> luaState;
    Ref<lua::LuaLooper> loop;

    ~LuaManager() override;

    void awake() override { Init(); }
    void start() override;
    void onDestroy() override;

    // The steps, virtual so that a variant host can run another start script
    // and open further modules.
    virtual void Init();
    virtual void StartMain();
    virtual void OpenLibs();
    void OpenCJson();
    // Registers the modules of the LuaModuleList on this object, in its order.
    void RegisterModules();
    void StartLooper();

    std::vector<Value> DoFile(const std::string& filename);
    // A global name or "table.function"; nullopt (after a log line) when missing.
    std::optional<std::vector<Value>> CallFunction(const std::string& funcName,
                                                   const std::vector<Value>& args = {});
    void LuaGC();
    // Destroys the looper, then closes the state. Both must exist.
    void Close();

    // Where the native battle core plugs in: initFunc registers its functions
    // on each new state (its result is not used); init hands the core its
    // record callback, once per process.
    static std::function<int(lua_State*)> battleInitFunc;
    static std::function<void()> battleInit;

    // How the state reads scripts: FileUtils' read order, unscrambled.
    static std::optional<std::string> ReadLuaFile(const std::string& name);
    // What script errors say about a script: the file in the update folder
    // or the package that was read (found), or both that were tried.
    static std::string DescribeLuaFile(const std::string& name, bool found);
    // For a script that does not compile: whether it was stored unscrambled.
    static std::string PlainScriptHint(const std::string& name, std::string_view unscrambled);

    // Whether this host's start (the state's runtime, "Main.lua", the
    // looper) ended with an error.
    bool StartFailed() const { return startFailed_; }

private:
    bool startFailed_ = false;
};

} // namespace zq
