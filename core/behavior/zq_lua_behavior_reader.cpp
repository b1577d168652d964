/*
 * Fills a script component's settings from one JSON template entry. The registered lambda finds or
 * adds the component, then takes the keys in a fixed order; an absent key leaves its field as it
 * was, and a value of the wrong type throws std::runtime_error.
 */
#include "core/behavior/zq_lua_behavior_reader.h"

#include "core/behavior/zq_lua_behavior.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <stdexcept>

namespace zq {

namespace {

void readText(const nlohmann::json& e, const char* key, std::string& out) {
    if (auto it = e.find(key); it != e.end()) {
        if (!it->is_string()) throw std::runtime_error(std::string(key) + " is not a text");
        out = it->get<std::string>();
    }
}

} // namespace

void ZqLuaBehaviorReader::registerInto(content::TemplateComponentReaders& readers) {
    readers.add("ZqLuaBehavior", [](GameObject& go, const nlohmann::json& e) {
        auto* b = go.getComponent<ZqLuaBehavior>();
        if (!b) b = &go.addComponent<ZqLuaBehavior>();
        readText(e, "luaFile", b->luaFile);
        readText(e, "sceneName", b->sceneName);
        if (auto it = e.find("autoRun"); it != e.end()) {
            if (!it->is_boolean()) throw std::runtime_error("autoRun is not true or false");
            b->autoRun = it->get<bool>();
        }
        if (auto it = e.find("openSoundIdList"); it != e.end()) {
            if (!it->is_array()) throw std::runtime_error("openSoundIdList is not a list of whole numbers");
            // Collected apart and moved in at the end, so a bad element leaves the component's
            // earlier list whole. The other three settings have already been written by then.
            std::vector<int> ids;
            for (auto& v : *it) {
                // 2.0 is a floating-point number in JSON and is refused; 2147483648 is an integer
                // but one above a 32-bit INT_MAX, so it is refused before the cast could change
                // it.
                if (!v.is_number_integer() || v.get<long long>() < INT_MIN || v.get<long long>() > INT_MAX)
                    throw std::runtime_error("openSoundIdList is not a list of whole numbers");
                ids.push_back(static_cast<int>(v.get<long long>()));
            }
            b->openSoundIdList = std::move(ids);
        }
    });
}

void registerBehaviorContent(content::TemplateComponentReaders& readers) {
    ZqLuaBehaviorReader::registerInto(readers);
}

} // namespace zq
