/*
 * Loads the module at run time and fills the inherited function pointers from its exported names,
 * so that tests call it as a client would. The constructor must succeed before anything else is
 * used. The free functions below build the bytes that popped buffers are compared with.
 */
#include "platform/battlecore/testing/battle_core_module.h"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>

namespace zq::test_support {

BattleCoreModule::BattleCoreModule(const std::string& path) {
    // RTLD_NOW resolves the module's undefined functions here, so a missing one fails the load and
    // not a later call. RTLD_LOCAL keeps its symbols out of the lookup of libraries loaded later.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // Read once into a variable, because dlerror clears its message when called.
        const char* why = dlerror();
        throw std::runtime_error("cannot load " + path + ": " + (why ? why : "?"));
    }
    initFunc = reinterpret_cast<BattleInitFunc>(symbol("initFunc"));
    CFlushCImmePackBuffer = reinterpret_cast<BattleFlushImmeFunc>(symbol("CFlushCImmePackBuffer"));
    PopCPackBufferMac = reinterpret_cast<BattlePopBufferFunc>(symbol("PopCPackBufferMac"));
    CFlushCsImmePackBuffer = reinterpret_cast<BattleFlushCsImmeFunc>(symbol("CFlushCsImmePackBuffer"));
    PopCImmePackBuffer = reinterpret_cast<BattlePopImmeFunc>(symbol("PopCImmePackBuffer"));
    CFlushCImmeLog = reinterpret_cast<BattleFlushLogFunc>(symbol("CFlushCImmeLog"));
    getCXUSecTime = reinterpret_cast<BattleTimeFunc>(symbol("getCXUSecTime"));
}

void* BattleCoreModule::symbol(const char* name) const { return dlsym(handle_, name); }

std::vector<unsigned char> BattleCoreModule::pop() const {
    std::int32_t length = -1;
    const unsigned char* p = PopCPackBufferMac(&length);
    // A null pointer or a length of zero or less both mean nothing was pending.
    if (!p || length <= 0) return {};
    return {p, p + length};
}

// The record table is not consulted: each argument's C++ type picks the field's kind, so 3 is
// stored as an int32 and 3.0f as a float.
void appendRecord(std::vector<unsigned char>& out, std::int32_t opcode, std::initializer_list<Field> fields) {
    auto put = [&](const void* v) {
        const auto* b = static_cast<const unsigned char*>(v);
        out.insert(out.end(), b, b + 4);
    };
    put(&opcode);
    for (const Field& f : fields) {
        if (f.kind == Field::I32) put(&f.i);
        else if (f.kind == Field::U32) put(&f.u);
        else put(&f.f);
    }
}

std::vector<unsigned char> record(std::int32_t opcode, std::initializer_list<Field> fields) {
    std::vector<unsigned char> out;
    appendRecord(out, opcode, fields);
    return out;
}

} // namespace zq::test_support
