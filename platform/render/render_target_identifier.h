#pragma once
#include <concepts>
#include <memory>
#include <string>

namespace zq {

class Texture;

// Where a command reads or draws: the camera's own target, a texture, or a
// temporary target a command buffer made by name (GetTemporaryRT).
class RenderTargetIdentifier {
public:
    enum class Type { CameraTarget, Texture, Temporary };

    // The camera's target.
    RenderTargetIdentifier() = default;
    static RenderTargetIdentifier CameraTarget() { return {}; }
    template <class T>
    requires std::derived_from<T, Texture> RenderTargetIdentifier(std::shared_ptr<T> texture)
        : type_(texture ? Type::Texture : Type::CameraTarget), texture_(std::move(texture)) {}
    RenderTargetIdentifier(std::string temporaryName)
        : type_(Type::Temporary), name_(std::move(temporaryName)) {}
    RenderTargetIdentifier(const char* temporaryName) : RenderTargetIdentifier(std::string(temporaryName)) {}

    Type type() const { return type_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const std::string& temporaryName() const { return name_; }

private:
    Type type_ = Type::CameraTarget;
    std::shared_ptr<Texture> texture_;
    std::string name_;
};

} // namespace zq
