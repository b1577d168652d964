/*
 * Turns a text into a quoted JSON string through the serializer.
 */
#include "sdk/json_tool.h"

namespace zq::SDKFramework {

std::string JsonTool::quoted(const std::string& text) { return FastJson::Serialize(text); }

} // namespace zq::SDKFramework
