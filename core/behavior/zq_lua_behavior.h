#pragma once
#include "ui/zq_ui_base.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq {

namespace lua {
class LuaValueRef;
}
class LuaManager;

// Binds an object to a script class: loads the class's file, makes an
// instance with the class's New, hands it the object's handles and forwards
// the object's lifecycle to it. Calling the scripts is this component's job,
// so it speaks to the host's Lua state directly.
//
// Instances of one class share the class table; it is let go (and its
// object handles cleared) when the last instance made from it is destroyed.
class ZqLuaBehavior : public ZqUIBase {
public:
    const char* typeName() const override { return "ZqLuaBehavior"; }
    ZqLuaBehavior() = default;
    // A copy (an instantiated template) takes the settings, not the loaded
    // class: it loads its own at its creation.
    ZqLuaBehavior(const ZqLuaBehavior& o)
        : ZqUIBase(o), luaFile(o.luaFile), autoRun(o.autoRun), sceneName(o.sceneName),
          openSoundIdList(o.openSoundIdList) {}

    std::string luaFile;
    bool autoRun = true;
    std::string tableName;
    std::shared_ptr<lua::LuaValueRef> luaTable;
    std::shared_ptr<lua::LuaValueRef> luaInstance;
    std::string sceneName;
    std::vector<int> openSoundIdList;
    bool hasParsed = false;
    bool hasInit = false;

    // Live instances per class name.
    static std::map<std::string, int>& dicRefCount();

    // "ui/Shop:Main" -> file "ui/Shop", class "Main.Shop"; "ui/Bag" -> "ui/Bag", "Bag".
    struct ParsedName {
        std::string file;
        std::string tableName;
    };
    static ParsedName ParseLuaFile(const std::string& luaFile);

    void LoadLuaFile();
    void StartLuaFile();
    void RunScript() {
        LoadLuaFile();
        StartLuaFile();
    }
    // With an instance: instance[funcName](instance, args as one array);
    // without one but with a class table: the host's CallFunction with the
    // elements of args; else nothing.
    void CallLuaFunction(const std::string& funcName, const std::vector<Value>& args);
    // instance[funcName](instance, param0, param1); needs an instance.
    void CallLuaFunction(const std::string& funcName, const Value& param0, const Value& param1);
    // The instance, else the class table (null: none).
    std::shared_ptr<lua::LuaValueRef> GetLuaTable() const { return luaInstance ? luaInstance : luaTable; }
    // Field tableKey of the instance (or the class table); fallback (with an
    // error line) when there is no table or no such field.
    Value GetLuaValueFromKey(const std::string& tableKey, const Value& fallback) const;

    // The base's virtual operations.
    void OnEnableHook() override;
    void AddPreloadResource() override;
    void DoEnable() override { CallLifecycle("DoEnable"); }
    void DoDisable() override { CallLifecycle("DoDisable"); }
    void PreInit() override;
    void PostInit() override;
    void DoSleepUI() override { CallLifecycle("DoSleepUI"); }
    void DoAwakeUI() override { CallLifecycle("DoAwakeUI"); }
    void DoDestroy() override;
    void ReceiveParam(const Value& param) override { CallLuaFunction("SetParam", std::vector<Value>{param}); }
    bool ScriptsClosed() const override;

    // The sound the start picked from openSoundIdList (-1: none), played
    // through the opening-sound hook when one is set.
    int chosenOpenSound = -1;
    // Plays a sound-table id: set by the sound service (a layer above), which
    // owns ZqUtil.PlaySfx; empty, the opening sound is only chosen.
    using OpenSoundPlayer = std::function<void(int soundId)>;
    static void SetOpenSoundPlayer(OpenSoundPlayer player);

private:
    static OpenSoundPlayer& openSoundPlayer();
    static LuaManager* Host();
    // The host, when this component's script objects still live in its state.
    LuaManager* LiveHost() const;
    void CallLifecycle(const char* name);
    bool CallInstanceFunction(const char* name);
    void FinishStart();
    void SetInstanceHandles();
    static Routine PreloadRoutine(Ref<ZqLuaBehavior> self);
};

} // namespace zq
