#pragma once

namespace zq {

// How the player logs in: through the publisher's SDK or the desktop login.
enum class LoginPlatformType { LOGIN_SDK = 1, LOGIN_WINDOWS = 2 };

// Start-up facts read from the packaged start-up file ("platformType"); the
// client's own code does not read them, the scripts may.
struct GameConfig {
    static inline LoginPlatformType platformType{};
};

} // namespace zq
