#pragma once
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

namespace zq {

// The running choice of the speed test: the candidate with the shortest time
// among those that answered; a tie keeps the earlier one.
class SpeedTestChoice {
public:
    void Answered(std::size_t index, const std::string& address, float elapsedSeconds) {
        if (bestTime_ > elapsedSeconds) {
            bestTime_ = elapsedSeconds;
            selected_ = index;
            best_ = address;
        }
    }
    std::size_t SelectedIndex() const { return selected_; }
    const std::optional<std::string>& BestAddress() const { return best_; }

private:
    float bestTime_ = std::numeric_limits<float>::max();
    std::size_t selected_ = 0;
    std::optional<std::string> best_;
};

} // namespace zq
