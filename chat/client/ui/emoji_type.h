#pragma once

namespace zq::parlo {

// The kinds of emoji of the input strip's panel: small emoji typed into the
// text as inline sprites, animated emoji and big emoji sent at once.
enum class EmojiType : int { TEXT_EMOJI = 0, SPINE_EMOJI = 1, BIG_EMOJI = 2 };

} // namespace zq::parlo
