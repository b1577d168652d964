#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zq {

// A rectangular array of fixed rank, stored row-major: the JSON layer's form
// of an array of rank 1, 2, 3 and more (a list is std::vector).
template <class T, std::size_t Rank>
class MultiArray {
    static_assert(Rank >= 1);

public:
    using value_type = T;
    static constexpr std::size_t rank = Rank;

    MultiArray() { dims_.fill(0); }
    explicit MultiArray(const std::array<std::size_t, Rank>& dims) : dims_(dims), data_(checkedCount(dims)) {}

    // The number of elements of an array with these dimensions, or nothing
    // when that many cannot be held (the product overflows or exceeds what a
    // vector can store). A wrapped product would make indexing run past the
    // storage, so it is never used.
    static std::optional<std::size_t> elementCount(const std::array<std::size_t, Rank>& d) {
        const std::size_t limit = std::vector<T>().max_size();
        std::size_t n = 1;
        for (std::size_t x : d) {
            if (x == 0) return 0;
        }
        for (std::size_t x : d) {
            if (n > limit / x) return std::nullopt;
            n *= x;
        }
        return n;
    }

    const std::array<std::size_t, Rank>& dims() const { return dims_; }
    std::size_t length(std::size_t dimension) const { return dims_.at(dimension); }
    std::size_t size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }

    template <class... I>
    T& operator()(I... index) {
        static_assert(sizeof...(I) == Rank);
        return data_[flatten({static_cast<std::size_t>(index)...})];
    }
    template <class... I>
    const T& operator()(I... index) const {
        static_assert(sizeof...(I) == Rank);
        return data_[flatten({static_cast<std::size_t>(index)...})];
    }
    T& at(const std::array<std::size_t, Rank>& index) { return data_[flatten(index)]; }
    const T& at(const std::array<std::size_t, Rank>& index) const { return data_[flatten(index)]; }

    // Row-major element storage.
    std::vector<T>& data() { return data_; }
    const std::vector<T>& data() const { return data_; }

    friend bool operator==(const MultiArray&, const MultiArray&) = default;

private:
    static std::size_t checkedCount(const std::array<std::size_t, Rank>& d) {
        const auto n = elementCount(d);
        if (!n) throw std::length_error("MultiArray dimensions too large");
        return *n;
    }
    std::size_t flatten(const std::array<std::size_t, Rank>& index) const {
        std::size_t flat = 0;
        for (std::size_t d = 0; d < Rank; ++d) {
            if (index[d] >= dims_[d]) throw std::out_of_range("MultiArray index out of range");
            flat = flat * dims_[d] + index[d];
        }
        return flat;
    }

    std::array<std::size_t, Rank> dims_;
    std::vector<T> data_;
};

} // namespace zq
