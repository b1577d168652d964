#pragma once
#include "core/ombrel/border.h"
#include "core/ombrel/iasset.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <string>
#include <utility>

namespace zq::OmbrelEng {

// A sprite a layout uses, with its nine-slice border; the one asset kind,
// and the one record that can be changed after it is made.
class SpriteAsset final : public IAsset {
public:
    static constexpr const char* TypeString = "sprite";
    SpriteAsset(std::string fileName, std::uint32_t hash, Vector2 size, std::string userData,
                OmbrelEng::Border border)
        : fileName_(std::move(fileName)), hash_(hash), size_(size), userData_(std::move(userData)),
          border_(border) {}

    const std::string& FileName() const override { return fileName_; }
    std::uint32_t Hash() const override { return hash_; }
    Vector2 Size() const { return size_; }
    const std::string& UserData() const override { return userData_; }
    const OmbrelEng::Border& Border() const { return border_; }

    void SetFileName(std::string v) { fileName_ = std::move(v); }
    void SetHash(std::uint32_t v) { hash_ = v; }
    void SetSize(Vector2 v) { size_ = v; }
    void SetUserData(std::string v) { userData_ = std::move(v); }
    void SetBorder(OmbrelEng::Border v) { border_ = v; }

private:
    std::string fileName_;
    std::uint32_t hash_;
    Vector2 size_;
    std::string userData_;
    OmbrelEng::Border border_;
};

} // namespace zq::OmbrelEng
