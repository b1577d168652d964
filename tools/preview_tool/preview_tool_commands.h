#pragma once
#include <optional>
#include <string>

namespace zq::tools {

// One line of the tool's command script (or of its standard input) as the
// datagram it sends to the preview client:
//   search                 {"cmd": 1}
//   update V               {"cmd": 3, "catalog": V}
//   lua CODE               {"cmd": 4, "code": CODE}
//   raw JSON               the JSON object as it is (a command of any code)
//   wrong-token LINE       LINE with a token that is not the pairing token
//   no-token LINE          LINE without a token
//   oversized              a command of 61 KiB with the right token
//   malformed              a datagram that is not JSON
// Every command but no-token and malformed carries the token. Lines the
// tool handles itself (wait, quit, comments) are not commands.
struct ToolDatagram {
    std::string bytes;
    // What the console says it sent (never the token).
    std::string description;
};

// None for an empty line or a comment; throws std::invalid_argument for a
// line it does not know.
std::optional<ToolDatagram> commandDatagram(const std::string& line, const std::string& token);

// A fresh pairing token: 32 hexadecimal digits from the system's randomness.
std::string freshPairingToken();

} // namespace zq::tools
