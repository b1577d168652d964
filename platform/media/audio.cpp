#include "platform/media/audio.h"

#include <mutex>

namespace zq {

namespace {
struct Devices {
    std::mutex mu;
    std::vector<std::string> names;
};
Devices& devicesList() {
    static Devices d;
    return d;
}
} // namespace

std::vector<std::string> Microphone::devices() {
    auto& d = devicesList();
    std::lock_guard lk(d.mu);
    return d.names;
}

void Microphone::setDevices(std::vector<std::string> names) {
    auto& d = devicesList();
    std::lock_guard lk(d.mu);
    d.names = std::move(names);
}

} // namespace zq
