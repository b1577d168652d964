/*
 * Binds the battle core's functions on demand and moves its records into RWCData. Calls go through
 * bound(), which takes a filled slot of the entry table or opens the library and looks the symbol
 * up. Records arrive by two routes: FlushCPackBuffer pops a whole buffer and drains it, while the
 * callback registered by Init hands over single records at once. The table, library handle and
 * error bookkeeping share one singleton, so a modules folder must be set before the first lookup
 * that needs the library.
 */
#include "battle/intake/battle_p_invoke.h"

#include "battle/intake/rwc_data.h"
#include "core/common/zq_singleton.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>

namespace zq {

namespace {

struct PInvokeState : ZqSingleton<PInvokeState> {
    std::string modulesFolder;
    BattleCoreEntryPoints entry;
    // The library is opened once; it is never closed, since Lua states may
    // still hold its functions.
    bool opened = false;
    void* handle = nullptr;
    std::string path;
    std::vector<std::string> reportedMissing;
    bool inited_ = false;
};

PInvokeState& state() { return PInvokeState::Instance(); }

std::string executableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

void* library() {
    PInvokeState& s = state();
    if (s.opened) return s.handle;
    // Set before the attempts, so a failed load is neither retried nor logged again; later calls
    // get the null handle.
    s.opened = true;
    std::string tried;
    for (const std::string& file : BattlePInvoke::LibraryCandidates()) {
        // Clears any stale error, so the text read after a failed dlopen belongs to this
        // candidate.
        dlerror();
        // RTLD_NOW resolves undefined functions here, so a library lacking one fails now and the
        // next candidate gets its turn, instead of failing in mid-call.
        if (void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            s.handle = h;
            s.path = file;
            return h;
        }
        const char* why = dlerror();
        if (!tried.empty()) tried += "; ";
        tried += why ? why : file + ": not loaded";
    }
    EngineLog::instance().error(std::string("BattleCore: the battle core was not loaded (tried ") + tried +
                                "); the client runs without battles");
    return nullptr;
}

// The slot is taken by reference, so a found symbol is cached in the table and later calls skip
// dlsym. A slot filled through SetEntryPoints wins without the library being opened.
template <class F>
F bound(F& slot, const char* name) {
    if (slot) return slot;
    void* h = library();
    if (!h) return nullptr;
    if (void* sym = dlsym(h, name)) {
        slot = reinterpret_cast<F>(sym);
        return slot;
    }
    PInvokeState& s = state();
    // Per-frame callers come back here while a symbol is missing, so each name is logged once
    // only.
    for (const std::string& n : s.reportedMissing)
        if (n == name) return nullptr;
    s.reportedMissing.emplace_back(name);
    EngineLog::instance().error("BattleCore: " + s.path + " has no entry point " + name +
                                "; the client goes on without it");
    return nullptr;
}

} // namespace

void BattlePInvoke::SetModulesFolder(std::string folder) { state().modulesFolder = std::move(folder); }

std::vector<std::string> BattlePInvoke::LibraryCandidates() {
    const std::string& folder = state().modulesFolder;
    std::filesystem::path dir = folder.empty() ? std::filesystem::path(executableFolder()) / ".." / "modules"
                                               : std::filesystem::path(folder);
    // With the executable in /opt/app/bin the first entry becomes
    // /opt/app/modules/libBattleCore.so. The second has no slash, which makes dlopen search the
    // system's library path.
    return {(dir / LibraryFile).lexically_normal().string(), LibraryFile};
}

void BattlePInvoke::SetEntryPoints(const BattleCoreEntryPoints& entryPoints) { state().entry = entryPoints; }

int BattlePInvoke::initFunc(lua_State* L) {
    auto f = bound(state().entry.initFunc, "initFunc");
    return f ? f(L) : -1;
}

void BattlePInvoke::Init() {
    PInvokeState& s = state();
    if (s.inited_) return;
    // Set even when no core is found: Inited() tells that Init ran, not that the callback was
    // registered.
    s.inited_ = true;
    if (auto f = bound(s.entry.CFlushCImmePackBuffer, "CFlushCImmePackBuffer")) f(&zq_battle_record_callback);
}

bool BattlePInvoke::Inited() { return state().inited_; }

void BattlePInvoke::FlushCPackBuffer() {
    auto pop = bound(state().entry.PopCPackBufferMac, "PopCPackBufferMac");
    if (!pop) return;
    std::int32_t length = 0;
    const unsigned char* start = pop(&length);
    RWCData::Drain(start, length);
}

void BattlePInvoke::FlushCImmePackBuffer(const std::uint8_t* record) noexcept {
    try {
        // The readers change main-thread state without locks, so only the opcode is read here, for
        // the error line.
        if (!MainThread::isCurrent()) {
            std::int32_t opcode = 0;
            if (record) std::memcpy(&opcode, record, 4);
            EngineLog::instance().error("BattleCore: a record (opcode " + std::to_string(opcode) +
                                        ") came off the main thread and was dropped");
            return;
        }
        RWCData::ReadOne(record);
    } catch (...) {
        // Nothing may unwind into the core.
    }
}

void BattlePInvoke::TestCppPackBuffer() {
    auto pop = bound(state().entry.PopCPackBufferMac, "PopCPackBufferMac");
    if (!pop) return;
    std::int32_t length = 0;
    const unsigned char* start = pop(&length);
    const auto t0 = std::chrono::steady_clock::now();
    // Volatile keeps the compiler from dropping the million reads whose values nobody uses.
    volatile unsigned char sink = 0;
    if (start && length > 0)
        for (int i = 0; i < 1000000; ++i) sink = start[i % length];
    (void)sink;
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
    EngineLog::instance().error("读取C创建的共享内存，100万次共耗时：" + std::to_string(ms.count()) + "毫秒");
}

} // namespace zq

extern "C" void zq_battle_record_callback(const unsigned char* record) {
    zq::BattlePInvoke::FlushCImmePackBuffer(record);
}
