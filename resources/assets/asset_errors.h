#pragma once
#include <stdexcept>

namespace zq {

// The failures the asset layers raise to their callers; the script bindings
// turn them into Lua errors.
struct NullReferenceError : std::logic_error {
    using std::logic_error::logic_error;
};
struct InvalidOperationError : std::logic_error {
    using std::logic_error::logic_error;
};
struct InvalidCastError : std::logic_error {
    using std::logic_error::logic_error;
};
struct KeyNotFoundError : std::out_of_range {
    using std::out_of_range::out_of_range;
};

} // namespace zq
