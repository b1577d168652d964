#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace zq::PXSDK::GASDK {

// The parameters of one analytics event: text keys and text values, written
// as one JSON object in the order of each key's first Append.
class ParamsBuilder : public std::enable_shared_from_this<ParamsBuilder> {
public:
    ParamsBuilder& Append(const std::string& key, const std::string& value);
    std::string ToJson() const;

private:
    nlohmann::ordered_json paramsMap;
};

} // namespace zq::PXSDK::GASDK
