#include "core/scheduler/zq_work.h"

#include <stdexcept>

namespace zq {

ZqWork::Result ZqWork::step() {
    if (!h_) throw std::logic_error("ZqWork: stepping an empty routine");
    Result r;
    if (h_.done()) {
        r.finished = true;
        return r;
    }
    h_.resume();
    promise_type& p = h_.promise();
    if (p.error) {
        // The frame has reached its final suspend; it never runs again.
        std::exception_ptr e = std::exchange(p.error, nullptr);
        std::rethrow_exception(e);
    }
    r.finished = h_.done();
    if (p.yielded) r.next = adopt(std::exchange(p.yielded, {}));
    return r;
}

} // namespace zq
