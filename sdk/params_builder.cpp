/*
 * Collects text pairs in a JSON object that is created by the first Append; a builder without any
 * is written as null, not {}.
 */
#include "sdk/params_builder.h"

namespace zq::PXSDK::GASDK {

ParamsBuilder& ParamsBuilder::Append(const std::string& key, const std::string& value) {
    if (!paramsMap.is_object()) paramsMap = nlohmann::ordered_json::object();
    // Assigning to an existing key replaces its value and keeps its place.
    paramsMap[key] = value;
    return *this;
}

std::string ParamsBuilder::ToJson() const {
    return paramsMap.is_object() ? paramsMap.dump() : std::string("null");
}

} // namespace zq::PXSDK::GASDK
