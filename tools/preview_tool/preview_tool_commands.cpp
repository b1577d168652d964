/*
 * Turns one line of text into the JSON datagram for the preview client, without sending it.
 * commandDatagram trims the line, handles the words that make faulty datagrams on purpose, and
 * leaves ordinary commands to commandOf. That builds the body without a token; the caller adds the
 * token afterwards, which lets wrong-token and no-token reuse commandOf on the rest of their line.
 */
#include "tools/preview_tool/preview_tool_commands.h"

#include <nlohmann/json.hpp>

#include <random>
#include <stdexcept>

namespace zq::tools {

namespace {

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

std::pair<std::string, std::string> split(const std::string& line) {
    const auto space = line.find(' ');
    if (space == std::string::npos) return {line, {}};
    return {line.substr(0, space), trim(line.substr(space + 1))};
}

nlohmann::json commandOf(const std::string& line) {
    auto [word, rest] = split(line);
    if (word == "search") return {{"cmd", 1}};
    if (word == "update") {
        if (rest.empty()) throw std::invalid_argument("update needs a catalog version");
        return {{"cmd", 3}, {"catalog", rest}};
    }
    if (word == "lua") return {{"cmd", 4}, {"code", rest}};
    if (word == "raw") {
        // With exceptions off, bad JSON gives a discarded value, which is no object either, so one
        // test refuses both "{" and "[1]".
        auto j = nlohmann::json::parse(rest, nullptr, false);
        if (!j.is_object()) throw std::invalid_argument("raw needs a JSON object");
        return j;
    }
    throw std::invalid_argument("unknown command \"" + word + "\"");
}

} // namespace

std::optional<ToolDatagram> commandDatagram(const std::string& rawLine, const std::string& token) {
    const std::string line = trim(rawLine);
    if (line.empty() || line[0] == '#') return std::nullopt;
    auto [word, rest] = split(line);
    if (word == "malformed") return ToolDatagram{"{\"cmd\": 4, \"code\": ", "malformed (not JSON)"};
    if (word == "oversized") {
        // 61 * 1024 is 62464 characters before the JSON around them, which with a token of
        // ordinary length still fits one UDP datagram.
        nlohmann::json j = {
            {"cmd", 4}, {"code", "return '" + std::string(61 * 1024, 'x') + "'"}, {"token", token}};
        return ToolDatagram{j.dump(), "oversized (61 KiB)"};
    }
    if (word == "wrong-token" || word == "no-token") {
        nlohmann::json j = commandOf(rest);
        // As long as the token but at least 16 characters; a 32-digit token gives 32 times 'w',
        // which is no hexadecimal digit.
        if (word == "wrong-token") j["token"] = std::string(token.size() < 16 ? 16 : token.size(), 'w');
        return ToolDatagram{j.dump(), word + " " + rest};
    }
    nlohmann::json j = commandOf(line);
    j["token"] = token;
    return ToolDatagram{j.dump(), line};
}

std::string freshPairingToken() {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string t;
    for (int i = 0; i < 32; ++i) t += kHex[rd() % 16];
    return t;
}

} // namespace zq::tools
