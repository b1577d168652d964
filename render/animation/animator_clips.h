#pragma once
#include <optional>
#include <string>

namespace zq {
class Animator;
}

namespace zq::RavorOzadod::Battle {

// The first clip the animator shows on layer 0; none without an animator or a clip.
std::optional<std::string> firstClipName(const Animator* animator);

} // namespace zq::RavorOzadod::Battle
