#pragma once
#include "platform/base/value.h"
#include "platform/lua/lua_error.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct lua_State;

namespace zq::lua {

class LuaState;
class ClassRegistry;

// Shared by a state and everything that refers into it. Holders keep it
// weakly: once the state is closed the weak reference is expired and they
// must not touch the lua_State any more.
struct StateToken {
    lua_State* L = nullptr;
    LuaState* owner = nullptr;
    std::uint64_t serial = 0; // distinct for every state of the process
};

// Reads the bytes of a script by the name the scripts use ("Main.lua",
// "ui/login"); nothing when there is no such script.
using FileLoader = std::function<std::optional<std::string>(const std::string& name)>;

// What the owner of the file loader can say about a script, for the errors
// of scripts that are missing, do not compile or raise.
struct ScriptOrigin {
    // Where the script of that name was read from ("the package
    // /pkg/Lua/Main.lua"), or, when found is false, where it was looked for.
    std::function<std::string(const std::string& name, bool found)> where;
    // A hint for a script whose text does not compile; empty for none.
    std::function<std::string(const std::string& name, std::string_view text)> compileHint;
};

// One Lua virtual machine (LuaJIT) with the standard libraries, the bundled
// C modules (lpeg, bit, cjson, cjson.safe and ombrandom, all reachable with
// require and no file), the class-binding layer and the file loader through
// which require, dofile and doFile read every script.
class LuaState {
public:
    LuaState();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    // The state that a C function runs on; null for a state not made here.
    static LuaState* from(lua_State* L);

    lua_State* L() const { return L_; }
    bool isOpen() const { return L_ != nullptr; }
    std::weak_ptr<const StateToken> token() const { return token_; }
    std::uint64_t serial() const { return serial_; }
    ClassRegistry& classes() { return *classes_; }

    // Replaces how scripts are read. The default reads plain files from the
    // search folders, in order.
    void setFileLoader(FileLoader loader);
    void addSearchPath(std::string folder);
    const FileLoader& fileLoader() const { return loader_; }
    // Replaces what errors say about a script's origin. The default names
    // the search folders' file.
    void setScriptOrigin(ScriptOrigin origin);
    const ScriptOrigin& scriptOrigin() const { return origin_; }
    // Reads and compiles a script through the file loader and pushes it.
    // Throws LuaError naming the script and where it was (looked) for when it
    // is missing or does not compile.
    void loadScript(const std::string& name) { loadScript(L_, name); }
    // The same onto L, a thread of this state (dofile inside a coroutine).
    void loadScript(lua_State* L, const std::string& name);
    // What errors say about a script's origin ("read from ...").
    std::string describeOrigin(const std::string& name, bool found) const;

    // Lets a stop request end scripts that do not return: while
    // stopRequested() holds, running Lua code raises the error
    // kInterruptedMessage, however often a script catches it. It is checked
    // every few thousand interpreted instructions, and compiled loops are
    // left within kInterruptSampleMs of CPU time (after which the state runs
    // without the JIT compiler). The check runs on the state's thread. The
    // interpreter runs a little slower with it; empty turns it off. Only one
    // state of the process reaches into compiled loops.
    void setInterruptCheck(std::function<bool()> stopRequested);
    static constexpr const char* kInterruptedMessage = "interrupted: the client is stopping";
    static constexpr int kInterruptSampleMs = 100;

    // Runs the binding layer's own Lua side (beats, Time, routine helpers).
    // Idempotent; doFile and the looper need it first.
    void start();
    bool started() const { return started_; }

    // Runs a script read through the file loader; returns its results.
    // Throws LuaError when it is missing or raises an error.
    std::vector<Value> doFile(const std::string& name);
    std::vector<Value> doString(std::string_view chunk, const std::string& chunkName = "chunk");

    // Pushes the function named by a global name or a dotted path ("a.b.f").
    // A missing function pushes nothing, writes one log line and gives false.
    bool pushFunction(const std::string& name);
    // Calls the named function with args; nullopt when it does not exist or
    // the state is closed.
    // A Lua error inside it is thrown as LuaError.
    std::optional<std::vector<Value>> callFunction(const std::string& name,
                                                   const std::vector<Value>& args = {});

    void collectGarbage();
    // Closes the virtual machine: every handler and reference made from it
    // turns inert. Safe to call twice.
    void close();

    // Converts between Lua values and boxed values (bound objects included).
    void push(const Value& v);
    Value toValue(int idx);

    // What the bindings made, for the index of script names and for the
    // errors of a name bound twice. The Lua host names the row (the binding
    // module) it is registering; everything bound meanwhile is recorded with
    // it. Empty: the binding layer's own names, or a registration outside a
    // table (a test's).
    struct Binding {
        std::string name; // "Vector3", "Vector3.x", "GameObject:SetActive", "ZqUtil.PlaySfx"
        std::string kind; // "class", "method", "property (read, write)", "function", ...
        std::string row;
    };
    void setBindingRow(std::string row) { bindingRow_ = std::move(row); }
    const std::string& bindingRow() const { return bindingRow_; }
    const std::vector<Binding>& bindings() const { return bindings_; }
    void recordBinding(std::string name, std::string kind);
    // Records a global path ("a.b.c") the bindings are about to set. Throws
    // LuaError when the path (or a table on its way) already holds a value:
    // "ZqUtil.PlaySfx bound twice: rows 'sound' and 'world util'".
    void claimGlobalPath(const std::string& path, std::string kind);

private:
    lua_State* L_ = nullptr;
    std::uint64_t serial_ = 0;
    std::shared_ptr<StateToken> token_;
    std::unique_ptr<ClassRegistry> classes_;
    FileLoader loader_;
    std::vector<std::string> searchPaths_;
    ScriptOrigin origin_;
    std::string bindingRow_;
    std::vector<Binding> bindings_;
    std::unordered_map<std::string, std::string> claimedRows_; // global path -> row
    std::function<bool()> interruptCheck_;
    bool profiling_ = false;
    bool interrupting_ = false;
    bool started_ = false;

    friend struct InterruptHooks;
};

// pcall with a traceback; on failure pops the message and throws LuaError.
// Leaves nresults values (or all, with LUA_MULTRET) on the stack.
void protectedCall(lua_State* L, int nargs, int nresults);

// Loads (without running) a buffer of script text, throwing LuaError on a
// syntax error.
void loadBuffer(lua_State* L, std::string_view text, const std::string& chunkName);

} // namespace zq::lua

// Our random-number module: ombrandom.seed(n), .random([m [, n]]), .value(),
// .range(min, max) on a zq::Random, so scripts get the same sequence on every
// machine for the same seed.
extern "C" int luaopen_ombrandom(lua_State* L);
