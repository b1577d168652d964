#pragma once
#include <cstdint>
#include <string>

namespace zq::OmbrelEng {

// An asset a layout uses.
class IAsset {
public:
    virtual ~IAsset() = default;
    virtual const std::string& FileName() const = 0;
    virtual std::uint32_t Hash() const = 0;
    virtual const std::string& UserData() const = 0;
};

} // namespace zq::OmbrelEng
