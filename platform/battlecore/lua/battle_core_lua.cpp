/*
 * Exposes the battle core to Lua as a global table of functions that work on the single
 * BattleCore. Failures travel as text: the C++ code of a call fills an error string, raise() puts
 * it on the Lua stack inside an inner block, and ZQ_BC_RAISE_IF raises it once that block has
 * ended. Results are returned only when no error was set.
 */
#include "platform/battlecore/lua/battle_core_lua.h"

#include "platform/battlecore/battle_core.h"
#include "platform/battlecore/record_encoder.h"

#include <lua.hpp>

#include <cmath>
#include <exception>
#include <string>
#include <tuple>

namespace zq::battlecore {

namespace {

// Each function does its work in C++ first and raises its Lua error only
// once every C++ object of the call is gone: no C++ exception meets Lua's
// unwinding, and nothing is left half done.
int raise(lua_State* L, const std::string& message) {
    // The push copies the text, so the caller's string may be destroyed before lua_error() takes
    // the message from the top of the stack.
    lua_pushlstring(L, message.data(), message.size());
    return -1;
}

// Belongs after the inner block: inside it, lua_error() could jump past the destructors of the
// block's strings.
#define ZQ_BC_RAISE_IF(L, n)                                                                                 \
    do {                                                                                                     \
        if ((n) < 0) return lua_error(L);                                                                    \
    } while (0)

// The record a script names: the reader's name less "RW", or the opcode.
const RecordInfo* recordArg(lua_State* L, int idx, std::string& error) {
    // The type is tested strictly: the text "7" is looked up as a name, not as opcode 7, and
    // lua_tolstring() does not get to turn a number on the stack into text.
    if (lua_type(L, idx) == LUA_TSTRING) {
        std::size_t len = 0;
        const char* s = lua_tolstring(L, idx, &len);
        if (const RecordInfo* r = recordByName(std::string_view(s, len))) return r;
        error = "no record is named \"" + std::string(s, len) + "\"";
        return nullptr;
    }
    if (lua_type(L, idx) == LUA_TNUMBER) {
        const double d = lua_tonumber(L, idx);
        // Keeps out NaN, infinities and fractions: 2.5 must not be cut to opcode 2.
        if (std::isfinite(d) && d == std::trunc(d))
            if (const RecordInfo* r = recordByOpcode(static_cast<std::int64_t>(d))) return r;
        char buf[64];
        std::snprintf(buf, sizeof buf, "no record has opcode %.17g", d);
        error = buf;
        return nullptr;
    }
    // Gives a call without arguments a message of its own, apart from one that passes nil.
    if (lua_isnone(L, idx)) error = "needs the record's name or opcode";
    else error = std::string("the record is named by its name or opcode, not a ") + luaL_typename(L, idx);
    return nullptr;
}

int emitCommon(lua_State* L, bool now) {
    const char* fn = now ? "BattleCore.EmitNow: " : "BattleCore.Emit: ";
    int result = 0;
    {
        std::string error;
        const RecordInfo* r = recordArg(L, 1, error);
        double values[16];
        // For a record with three fields the stack holds 4 values, so given is 3 and the fields
        // sit at indexes 2 to 4. Without arguments given is -1, but r is null then and the checks
        // below are skipped.
        const int given = lua_gettop(L) - 1;
        if (r && given != r->fieldCount) {
            error = describeRecord(*r) + " takes " + std::to_string(r->fieldCount) + " field" +
                    (r->fieldCount == 1 ? "" : "s") + ", got " + std::to_string(given < 0 ? 0 : given);
            r = nullptr;
        }
        for (int i = 0; r && i < given; ++i) {
            // Lua would convert the text "5" to a number, so the type itself is tested.
            if (lua_type(L, i + 2) != LUA_TNUMBER) {
                error = describeRecord(*r) + " field " + std::to_string(i + 1) + " " + r->fields[i].name +
                        " (" + fieldKindName(r->fields[i].kind) + "): a " + luaL_typename(L, i + 2) +
                        ", not a number";
                r = nullptr;
                break;
            }
            values[i] = lua_tonumber(L, i + 2);
        }
        // Nothing has reached the core before this point, so a wrong count or type emits no part
        // of the record.
        if (r) {
            try {
                std::span<const double> v(values, static_cast<std::size_t>(given));
                if (now) BattleCore::instance().emitNow(*r, v);
                else BattleCore::instance().emit(*r, v);
            } catch (const std::exception& e) {
                error = e.what();
            } catch (...) {
                error = "the record callback failed";
            }
        }
        if (!error.empty()) result = raise(L, fn + error);
    }
    ZQ_BC_RAISE_IF(L, result);
    return 0;
}

int l_emit(lua_State* L) { return emitCommon(L, false); }
int l_emitNow(lua_State* L) { return emitCommon(L, true); }

int l_emitBytes(lua_State* L) {
    int result = 0;
    {
        std::string error;
        // A number is refused although Lua could turn it into text, since its digits would then
        // enter the buffer as bytes.
        if (lua_type(L, 1) != LUA_TSTRING) {
            error = std::string("a string of bytes, not a ") + luaL_typename(L, 1);
        } else {
            std::size_t len = 0;
            const char* s = lua_tolstring(L, 1, &len);
            try {
                BattleCore::instance().emitBytes(reinterpret_cast<const unsigned char*>(s), len);
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        if (!error.empty()) result = raise(L, "BattleCore.EmitBytes: " + error);
    }
    ZQ_BC_RAISE_IF(L, result);
    return 0;
}

int l_loadReplay(lua_State* L) {
    int result = 0;
    // Kept outside the block because they are pushed after the error check, when the block's
    // objects are gone.
    std::size_t records = 0, frames = 0;
    {
        std::string error;
        if (lua_type(L, 1) != LUA_TSTRING) {
            error = std::string("the replay text, not a ") + luaL_typename(L, 1);
        } else {
            std::size_t len = 0;
            const char* s = lua_tolstring(L, 1, &len);
            try {
                // The view reads Lua's own string, which stays alive while it is on the stack.
                std::tie(records, frames) = BattleCore::instance().loadReplay(std::string_view(s, len));
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        if (!error.empty()) result = raise(L, "BattleCore.LoadReplay: " + error);
    }
    ZQ_BC_RAISE_IF(L, result);
    lua_pushnumber(L, static_cast<lua_Number>(records));
    lua_pushnumber(L, static_cast<lua_Number>(frames));
    return 2;
}

int l_play(lua_State* L) {
    int result = 0;
    {
        std::string error;
        try {
            BattleCore::instance().play();
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!error.empty()) result = raise(L, "BattleCore.Play: " + error);
    }
    ZQ_BC_RAISE_IF(L, result);
    return 0;
}

int l_stop(lua_State*) {
    BattleCore::instance().stop();
    return 0;
}

int l_frame(lua_State* L) {
    // The count stays at its last value when the replay ends or is stopped, so the second result
    // is what tells a script whether frames are still to come.
    lua_pushnumber(L, BattleCore::instance().frame());
    lua_pushboolean(L, BattleCore::instance().playing());
    return 2;
}

int l_startRecording(lua_State*) {
    BattleCore::instance().startRecording();
    return 0;
}

int l_stopRecording(lua_State* L) {
    int result = 0;
    // Separates the case of no running recording, which returns nil, from a recording whose text
    // is empty.
    bool have = false;
    {
        std::string error, text;
        try {
            if (auto t = BattleCore::instance().stopRecording()) {
                text = std::move(*t);
                have = true;
            }
        } catch (const std::exception& e) {
            error = e.what();
        }
        // The text is pushed inside the block because the string ends with it; Lua keeps its own
        // copy.
        if (!error.empty()) result = raise(L, "BattleCore.StopRecording: " + error);
        else if (have) lua_pushlstring(L, text.data(), text.size());
    }
    ZQ_BC_RAISE_IF(L, result);
    if (!have) lua_pushnil(L);
    return 1;
}

const luaL_Reg kFunctions[] = {
    {"Emit", l_emit},
    {"EmitNow", l_emitNow},
    {"EmitBytes", l_emitBytes},
    {"LoadReplay", l_loadReplay},
    {"Play", l_play},
    {"Stop", l_stop},
    {"Frame", l_frame},
    {"StartRecording", l_startRecording},
    {"StopRecording", l_stopRecording},
    {nullptr, nullptr},
};

} // namespace

void registerBattleCoreLua(lua_State* L) {
    lua_newtable(L);
    for (const luaL_Reg* f = kFunctions; f->name; ++f) {
        lua_pushcfunction(L, f->func);
        // Pops the function and leaves the table on top for the next round.
        lua_setfield(L, -2, f->name);
    }
    // Pops the table, so the stack ends as it began; a global already under this name is replaced.
    lua_setfield(L, LUA_GLOBALSINDEX, "BattleCore");
}

} // namespace zq::battlecore
