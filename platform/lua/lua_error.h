#pragma once
#include <stdexcept>
#include <string>

namespace zq::lua {

// A Lua error seen from C++: raised by a chunk or a function that C++ ran, or
// by a handler made from a Lua function. Crossing back into Lua, the message
// becomes a Lua error again unchanged, so nested calls keep the first text.
class LuaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A bad argument from the scripts (wrong type, wrong count, no overload fits).
class LuaArgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zq::lua
