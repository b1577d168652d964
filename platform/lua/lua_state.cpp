/*
 * Owns a LuaJIT state and runs scripts in it. The constructor opens the libraries, sends require,
 * dofile and loadfile through one file loader and sets up the class registry; start() then runs
 * the runtime scripts. Running code follows one path: compile a chunk or look up a function,
 * protectedCall it, then collect the results as Values. C++ exceptions become Lua errors in
 * guarded(), and Lua errors become LuaError in protectedCall. C functions find their LuaState by a
 * registry entry, and closing expires the shared token before the state is torn down.
 */
#include "platform/lua/lua_state.h"

#include "platform/base/log.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_class.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/runtime_scripts.h"

extern "C" {
#include <luajit.h>
#include <lua-cjson.h>
#include <lua-lpeg.h>
}

#include <cxxabi.h>

#include <atomic>
#include <fstream>
#include <sstream>

extern "C" int luaopen_cjson_safe(lua_State* L);

namespace zq::lua {

namespace {

// Only the address matters: as a light userdata key it cannot collide with string keys or with the
// integers luaL_ref hands out in the registry.
const char kStateKey = 0;

// Serials start at 1 and are not reused, so a reference from a closed state cannot match a later
// state that got the same address. Relaxed order is enough, as only uniqueness counts.
std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Message handler for protectedCall. It runs before the stack unwinds, which is why the failing
// frames can still be listed.
int traceback(lua_State* L) {
    const char* msg = lua_tostring(L, 1);
    if (!msg) {
        if (lua_isnoneornil(L, 1)) msg = "(error object is nil)";
        else {
            // error({}) ends up here as "(error object is a table value)". The pushed string stays
            // on the stack, which keeps msg valid for the code below.
            lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
            msg = lua_tostring(L, -1);
        }
    }
    // A message that crossed C++ already carries its traceback.
    if (std::string_view(msg).find("stack traceback:") != std::string_view::npos) {
        lua_pushstring(L, msg);
        return 1;
    }
    luaL_traceback(L, L, msg, 1);
    return 1;
}

// Runs fn with C++ exceptions turned into a message on the stack (-1).
template <class F>
int guarded(lua_State* L, F&& fn) {
    // The callers raise lua_error only after this has returned, because that jump may skip the
    // destructors of C++ objects still in scope.
    try {
        return fn();
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    } catch (...) {
        // LuaJIT can unwind its own errors through C++ frames as foreign exceptions, which have no
        // C++ type. They are passed on, so the original Lua error object survives.
        if (!abi::__cxa_current_exception_type()) throw;
        lua_pushstring(L, "unknown C++ exception");
    }
    return -1;
}

std::string moduleFileName(std::string name) {
    // require's dotted module names name folders, as in plain Lua.
    bool hasSuffix = name.size() >= 4 && name.compare(name.size() - 4, 4, ".lua") == 0;
    // A final ".lua" keeps its dot: "a.b.lua" becomes "a/b.lua" and "a.b" becomes "a/b".
    std::size_t end = hasSuffix ? name.size() - 4 : name.size();
    for (std::size_t i = 0; i < end; ++i)
        if (name[i] == '.') name[i] = '/';
    return name;
}

// Scripts that come through the file loader are text: precompiled chunks
// are refused, as the loader cannot vouch for them and LuaJIT does not
// verify bytecode.
void loadScriptText(lua_State* L, const LuaState& s, const std::string& name, std::string_view text) {
    // The "@" makes Lua treat the chunk name as a file name in messages, and "t" admits text only.
    // On success the compiled chunk is left on the stack.
    if (luaL_loadbufferx(L, text.data(), text.size(), ("@" + name).c_str(), "t") == 0) return;
    // Copied before the pop, since the pointer is good only while the string is on the stack.
    std::string msg = lua_tostring(L, -1) ? lua_tostring(L, -1) : "syntax error";
    lua_pop(L, 1);
    std::string error = name + " (" + s.describeOrigin(name, true) + ") does not compile: " + msg;
    if (!text.empty() && text[0] == LUA_SIGNATURE[0]) error += "; precompiled chunks are not accepted";
    if (const auto& hint = s.scriptOrigin().compileHint) {
        std::string h = hint(name, text);
        if (!h.empty()) error += "; " + h;
    }
    throw LuaError(error);
}

// package.loaders entry: every required module is read by the file loader.
int searcherImpl(lua_State* L) {
    LuaState* s = LuaState::from(L);
    std::string name = moduleFileName(luaL_checkstring(L, 1));
    if (!s) {
        lua_pushstring(L, ("\n\tno script '" + name + "': no file loader").c_str());
        return 1;
    }
    auto bytes = s->fileLoader() ? s->fileLoader()(name) : std::nullopt;
    // A searcher reports a miss by returning a string, which require adds to its final error. A
    // script that is found but does not compile throws instead, which ends the search.
    if (!bytes) {
        lua_pushstring(L, ("\n\tno script '" + name + "' (" + s->describeOrigin(name, false) + ")").c_str());
        return 1;
    }
    loadScriptText(L, *s, name, *bytes);
    return 1;
}
int searcher(lua_State* L) {
    int r = guarded(L, [&] { return searcherImpl(L); });
    return r < 0 ? lua_error(L) : r;
}

int loadThroughLoader(lua_State* L, const std::string& name) {
    LuaState* s = LuaState::from(L);
    if (!s) throw LuaError("cannot open " + name + " (no file loader)");
    // The chunk goes onto the calling thread's stack, which may be a coroutine's and not that of
    // the main thread.
    s->loadScript(L, name);
    return 1;
}

int dofileFn(lua_State* L) {
    int base = lua_gettop(L);
    int r = guarded(L, [&] { return loadThroughLoader(L, luaL_checkstring(L, 1)); });
    if (r < 0) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    // The chunk is replaced by its results. With one argument base is 1, so three results give a
    // top of 4 and 4 - 1 = 3 values returned.
    return lua_gettop(L) - base;
}

int loadfileFn(lua_State* L) {
    int r = guarded(L, [&] { return loadThroughLoader(L, luaL_checkstring(L, 1)); });
    if (r < 0) {
        // The message is on top already; nil is slipped in below it to give the nil, message pair
        // of plain Lua.
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    return r;
}

std::string joinArgs(lua_State* L) {
    int n = lua_gettop(L);
    std::string out;
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= n; ++i) {
        // Each round ends with tostring on top again, at n + 1, so -1 names it here.
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        std::size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        if (i > 1) out += '\t';
        // Null when a replaced tostring returned neither a string nor a number; that argument is
        // left blank.
        if (s) out.append(s, len);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return out;
}

template <LogLevel Level>
int logFn(lua_State* L) {
    int r = guarded(L, [&] {
        EngineLog::instance().script(Level, joinArgs(L));
        return 0;
    });
    return r < 0 ? lua_error(L) : r;
}

// IsNull(x): nil, or a bound object whose engine object is gone.
int isNullFn(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        lua_pushboolean(L, 1);
        return 1;
    }
    // A value without a handle is not null, so IsNull(false) gives false.
    Handle* h = toHandle(L, 1);
    lua_pushboolean(L, h && h->expired());
    return 1;
}

// The opener is only registered here; it runs at the first require of the name.
void preload(lua_State* L, const char* name, lua_CFunction f) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, f);
    lua_setfield(L, -2, name);
    lua_pop(L, 2);
}

// a.b.c: looked up with metamethods, inside a protected call.
int findPathImpl(lua_State* L) {
    std::size_t len = 0;
    const char* p = lua_tolstring(L, 1, &len);
    std::string path(p, len);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    std::size_t start = 0;
    // Each round replaces the table on top by one of its fields: for "a.b" the first finds the dot
    // at 1, fetches a and sets start to 2, and the second fetches b and returns.
    for (;;) {
        std::size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // A path that runs on through a number, string or nil gives nil and no error.
        if (!lua_istable(L, -1) && !lua_isuserdata(L, -1)) {
            lua_pushnil(L);
            return 1;
        }
        lua_getfield(L, -1, part.c_str());
        lua_remove(L, -2);
        if (dot == std::string::npos) return 1;
        start = dot + 1;
    }
}
int findPath(lua_State* L) {
    int r = guarded(L, [&] { return findPathImpl(L); });
    return r < 0 ? lua_error(L) : r;
}

} // namespace

void loadBuffer(lua_State* L, std::string_view text, const std::string& chunkName) {
    // Success leaves the compiled chunk on the stack for protectedCall; failure leaves the stack
    // as it was.
    if (luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str()) != 0) {
        std::string msg = lua_tostring(L, -1) ? lua_tostring(L, -1) : "syntax error";
        lua_pop(L, 1);
        throw LuaError(msg);
    }
}

void protectedCall(lua_State* L, int nargs, int nresults) {
    // The handler has to sit below the function. With a top of 5 and two arguments the function is
    // at 3; the handler takes 3, and function and arguments move to 4 to 6.
    int fn = lua_gettop(L) - nargs;
    lua_pushcfunction(L, traceback);
    lua_insert(L, fn);
    int rc = lua_pcall(L, nargs, nresults, fn);
    // lua_pcall leaves the handler in place on success and on failure. Removing it shifts the
    // results, or the error, down to where the function stood.
    lua_remove(L, fn);
    if (rc != 0) {
        std::string msg = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(error object is not a string)";
        lua_pop(L, 1);
        throw LuaError(msg);
    }
}

// Coroutines share the registry, so each thread of a state finds the same LuaState. Without the
// entry lua_touserdata sees nil and the result is null.
LuaState* LuaState::from(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kStateKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* s = static_cast<LuaState*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return s;
}

LuaState::LuaState() {
    L_ = luaL_newstate();
    if (!L_) throw LuaError("cannot create a Lua state");
    serial_ = nextSerial();
    token_ = std::make_shared<StateToken>(StateToken{L_, this, serial_});
    // The registry now holds this object's address, as do the default loader and the profiler
    // later on, so the object must not move while the state is open.
    lua_pushlightuserdata(L_, const_cast<char*>(&kStateKey));
    lua_pushlightuserdata(L_, this);
    lua_rawset(L_, LUA_REGISTRYINDEX);

    luaL_openlibs(L_); // bit is built into LuaJIT and opened here
    preload(L_, "cjson", luaopen_cjson);
    preload(L_, "cjson.safe", luaopen_cjson_safe);
    preload(L_, "lpeg", luaopen_lpeg);
    preload(L_, "ombrandom", luaopen_ombrandom);

    // Every script comes through the file loader: the loader replaces Lua's
    // file searcher, and the native-library searchers go, as all C modules
    // are built in.
    lua_getglobal(L_, "package");
    lua_getfield(L_, -1, "loaders");
    lua_pushcfunction(L_, searcher);
    lua_rawseti(L_, -2, 2);
    // require walks this list up to the first nil, so it now ends after slot 2. Slot 1, the
    // preload searcher, stays and serves the modules registered above.
    lua_pushnil(L_);
    lua_rawseti(L_, -2, 4);
    lua_pushnil(L_);
    lua_rawseti(L_, -2, 3);
    lua_pop(L_, 2);
    lua_register(L_, "dofile", dofileFn);
    lua_register(L_, "loadfile", loadfileFn);
    lua_register(L_, "print", logFn<LogLevel::Info>);
    lua_register(L_, "IsNull", isNullFn);
    lua_newtable(L_);
    lua_pushcfunction(L_, logFn<LogLevel::Info>);
    lua_setfield(L_, -2, "log");
    lua_pushcfunction(L_, logFn<LogLevel::Warning>);
    lua_setfield(L_, -2, "logWarning");
    lua_pushcfunction(L_, logFn<LogLevel::Error>);
    lua_setfield(L_, -2, "logError");
    lua_setglobal(L_, "zq");

    classes_ = std::make_unique<ClassRegistry>(L_);
    // Bound before setFallbacks, which needs to find this class by its type.
    ClassBuilder<Object>(*this, "Object").property("name", [](Object& o) { return o.name(); });
    ClassBuilder<BoxedAny> opaque(*this, "zq.Boxed");
    classes_->setFallbacks(classes_->find(typeid(Object)), &opaque.info());

    // Folders are tried in the order they were added and the first file that opens wins: "ui/main"
    // in folder "scripts" reads "scripts/ui/main.lua". An empty file counts as found.
    loader_ = [this](const std::string& name) -> std::optional<std::string> {
        for (const auto& dir : searchPaths_) {
            std::string file = dir + "/" + name;
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".lua") != 0) file += ".lua";
            std::ifstream in(file, std::ios::binary);
            if (!in) continue;
            std::ostringstream ss;
            ss << in.rdbuf();
            return ss.str();
        }
        return std::nullopt;
    };
    lua_settop(L_, 0);
}

LuaState::~LuaState() { close(); }

void LuaState::recordBinding(std::string name, std::string kind) {
    bindings_.push_back({std::move(name), std::move(kind), bindingRow_});
}

namespace {

// The shortest prefix of path ("a", "a.b", ...) that already holds a value
// where the bindings need a table on the way or nothing at the end; empty
// when the path is free. Raw reads: class tables answer unknown names
// through their metatables.
std::string takenPrefix(lua_State* L, const std::string& path) {
    const int top = lua_gettop(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    std::string taken;
    // If a is a table and a.b a function, "a.b.c" passes a in the first round and stops in the
    // second with "a.b".
    for (std::size_t start = 0;;) {
        const std::size_t dot = path.find('.', start);
        const bool last = dot == std::string::npos;
        const std::string part = path.substr(start, last ? std::string::npos : dot - start);
        lua_pushlstring(L, part.data(), part.size());
        lua_rawget(L, -2);
        const std::string prefix = last ? path : path.substr(0, dot);
        if (last) {
            // At the end of the path even a table or false counts as taken.
            if (!lua_isnil(L, -1)) taken = prefix;
            break;
        }
        if (lua_isnil(L, -1)) break; // the rest is made fresh
        if (!lua_istable(L, -1)) {
            taken = prefix;
            break;
        }
        lua_remove(L, -2);
        start = dot + 1;
    }
    lua_settop(L, top);
    return taken;
}

std::string quotedRow(const std::string& row) {
    return "'" + (row.empty() ? std::string("(none)") : row) + "'";
}

} // namespace

void LuaState::claimGlobalPath(const std::string& path, std::string kind) {
    const std::string taken = takenPrefix(L_, path);
    if (!taken.empty()) {
        // A taken path without a claimed row was not made by a binding; "string" from the standard
        // libraries is such a case.
        auto earlier = claimedRows_.find(taken);
        if (earlier == claimedRows_.end())
            throw LuaError(taken + " bound over a value the state already holds (row " +
                           quotedRow(bindingRow_) + ")");
        if (earlier->second.empty() && bindingRow_.empty()) throw LuaError(taken + " bound twice");
        throw LuaError(taken + " bound twice: rows " + quotedRow(earlier->second) + " and " +
                       quotedRow(bindingRow_));
    }
    // The tables the path makes on its way are this row's too, so that a
    // class bound over one later names it.
    for (std::size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', dot + 1))
        claimedRows_.try_emplace(path.substr(0, dot), bindingRow_);
    // Only the path itself is assigned; prefixes keep their first row. If row r1 binds a.b it
    // claims a and a.b, and r2 binding a.c then adds a.c alone.
    claimedRows_[path] = bindingRow_;
    recordBinding(path, std::move(kind));
}

// Replaces the constructor's folder search. With an empty loader, loadScript throws and require
// reports a missing script.
void LuaState::setFileLoader(FileLoader loader) { loader_ = std::move(loader); }
void LuaState::addSearchPath(std::string folder) { searchPaths_.push_back(std::move(folder)); }

void LuaState::start() {
    if (started_) return;
    if (!L_) throw LuaError("the Lua state is closed");
    for (const auto& script : runtimeScripts()) {
        loadBuffer(L_, script.text, std::string("@zq/") + script.name);
        protectedCall(L_, 0, 0);
    }
    // Set only after the last script has run, so a throw leaves it false and the next start()
    // begins again with the first script.
    started_ = true;
}

namespace {
std::vector<Value> collect(lua_State* L, int base) {
    std::vector<Value> out;
    int top = lua_gettop(L);
    out.reserve(static_cast<std::size_t>(top - base));
    // With base 2 and top 5 the results are slots 3, 4 and 5, in that order. They are converted
    // before the stack is cut back to base.
    for (int i = base + 1; i <= top; ++i) out.push_back(Stack<Value>::get(L, i));
    lua_settop(L, base);
    return out;
}
} // namespace

void LuaState::loadScript(lua_State* L, const std::string& name) {
    if (!L_ || !L) throw LuaError("the Lua state is closed");
    // An empty result means not found, while an empty string is a script with no code. The chunk
    // is compiled onto L but not run here.
    auto bytes = loader_ ? loader_(name) : std::nullopt;
    if (!bytes) throw LuaError("cannot open " + name + " (" + describeOrigin(name, false) + ")");
    loadScriptText(L, *this, name, *bytes);
}

std::string LuaState::describeOrigin(const std::string& name, bool found) const {
    if (origin_.where) return origin_.where(name, found);
    std::string file = name;
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".lua") != 0) file += ".lua";
    if (searchPaths_.empty()) return "no search folder";
    std::string tried;
    for (const auto& dir : searchPaths_) {
        std::string path = dir + "/" + file;
        // Follows the default loader's order, so the first folder that still has the file is
        // named.
        if (found && std::ifstream(path, std::ios::binary)) return "read from " + path;
        tried += (tried.empty() ? "" : ", ") + path;
    }
    // With found set, this is reached when none of the folders has the file, as when another
    // loader supplied the text.
    return (found ? "read from one of " : "tried ") + tried;
}

void LuaState::setScriptOrigin(ScriptOrigin origin) { origin_ = std::move(origin); }

// How a stop request reaches running Lua code. A count hook sees it in
// interpreted code. LuaJIT's compiled loops call no hooks, so the sampling
// profiler (in line mode, whose compiled code leaves a trace when a sample is
// due) brings them back to the interpreter, where the callback switches the
// compiler off and flushes the traces; the count hook then raises.
struct InterruptHooks {
    static constexpr int kCheckEvery = 1000; // instructions

    static bool stopRequested(const LuaState* s) { return s && s->interruptCheck_ && s->interruptCheck_(); }

    static void hook(lua_State* L, lua_Debug*) {
        LuaState* s = LuaState::from(L);
        if (stopRequested(s)) {
            if (!s->interrupting_) {
                // From now on every instruction raises, so that a script
                // catching the error (pcall in a loop) cannot carry on.
                s->interrupting_ = true;
                // LuaJIT keeps one hook for the whole state, so setting it from a coroutine covers
                // the others too. This must come before luaL_error, which does not return.
                lua_sethook(L, &hook, LUA_MASKCOUNT, 1);
            }
            luaL_error(L, "%s", LuaState::kInterruptedMessage);
        } else if (s && s->interrupting_) {
            // The request was withdrawn, so the check goes back to its normal interval.
            s->interrupting_ = false;
            lua_sethook(L, &hook, LUA_MASKCOUNT, kCheckEvery);
        }
    }

    static void sample(void* data, lua_State* L, int, int) {
        if (!stopRequested(static_cast<LuaState*>(data))) return;
        // The compiler goes off before the flush, so that no new trace takes the place of the
        // flushed ones.
        luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
        luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_FLUSH);
    }

    static void stopProfiler(LuaState& s) {
        // Needs the open state, which is why close() calls this before it clears L_.
        if (s.profiling_ && s.L_) luaJIT_profile_stop(s.L_);
        s.profiling_ = false;
    }
};

void LuaState::setInterruptCheck(std::function<bool()> stopRequested) {
    if (!L_) throw LuaError("the Lua state is closed");
    // The check is called from the count hook and from the profiler callback, in the middle of
    // running Lua code, so it must be quick and must not use the state.
    interruptCheck_ = std::move(stopRequested);
    interrupting_ = false;
    if (interruptCheck_) {
        lua_sethook(L_, &InterruptHooks::hook, LUA_MASKCOUNT, InterruptHooks::kCheckEvery);
        // A profiler already running is kept when one check replaces another, as it reads
        // interruptCheck_ afresh at each sample.
        if (!profiling_) {
            // "l" asks for line mode and "i" gives the sampling interval in milliseconds; an
            // interval of 10 would make "li10".
            const std::string mode = "li" + std::to_string(kInterruptSampleMs);
            luaJIT_profile_start(L_, mode.c_str(), &InterruptHooks::sample, this);
            profiling_ = true;
        }
    } else {
        lua_sethook(L_, nullptr, 0, 0);
        InterruptHooks::stopProfiler(*this);
    }
}

std::vector<Value> LuaState::doFile(const std::string& name) {
    if (!L_) throw LuaError("the Lua state is closed");
    int base = lua_gettop(L_);
    loadScript(name);
    // Only errors from running the chunk gain the file's name here; loadScript's own errors carry
    // it already.
    try {
        protectedCall(L_, 0, LUA_MULTRET);
    } catch (const LuaError& e) {
        throw LuaError(name + " (" + describeOrigin(name, true) + "): " + e.what());
    }
    return collect(L_, base);
}

std::vector<Value> LuaState::doString(std::string_view chunk, const std::string& chunkName) {
    if (!L_) throw LuaError("the Lua state is closed");
    int base = lua_gettop(L_);
    loadBuffer(L_, chunk, chunkName);
    // Both this and loadBuffer restore the stack before they throw, so no clean-up is needed here.
    protectedCall(L_, 0, LUA_MULTRET);
    return collect(L_, base);
}

bool LuaState::pushFunction(const std::string& name) {
    if (!L_) return false;
    int base = lua_gettop(L_);
    lua_pushcfunction(L_, findPath);
    lua_pushlstring(L_, name.data(), name.size());
    // An error raised by a metamethod during the lookup counts as not found. Callable tables are
    // turned down as well, since only real functions pass.
    bool found = lua_pcall(L_, 1, 1, 0) == 0 && lua_isfunction(L_, -1);
    if (!found) {
        lua_settop(L_, base);
        EngineLog::instance().warning("Lua function not found: " + name);
    }
    return found;
}

std::optional<std::vector<Value>> LuaState::callFunction(const std::string& name,
                                                         const std::vector<Value>& args) {
    if (!L_) return std::nullopt; // closed: nothing to call
    int base = lua_gettop(L_);
    // No value means that nothing was called; a function that returned nothing gives an empty
    // vector, and one that failed throws LuaError.
    if (!pushFunction(name)) return std::nullopt;
    for (const auto& a : args) Stack<Value>::push(L_, a);
    protectedCall(L_, static_cast<int>(args.size()), LUA_MULTRET);
    return collect(L_, base);
}

void LuaState::collectGarbage() {
    if (L_) lua_gc(L_, LUA_GCCOLLECT, 0);
}

void LuaState::close() {
    if (!L_) return;
    // Expire the token first: references dropped while the state closes
    // must not reach into it.
    token_.reset();
    InterruptHooks::stopProfiler(*this);
    lua_State* L = L_;
    // Cleared before lua_close, which runs finalizers: one that comes back to this object then
    // meets the closed-state checks.
    L_ = nullptr;
    lua_close(L);
    // Kept until lua_close is done, as finalizers may still look at class data.
    classes_.reset();
    started_ = false;
}

void LuaState::push(const Value& v) {
    if (!L_) throw LuaError("the Lua state is closed");
    Stack<Value>::push(L_, v);
}
Value LuaState::toValue(int idx) {
    if (!L_) throw LuaError("the Lua state is closed");
    return Stack<Value>::get(L_, idx);
}

} // namespace zq::lua
