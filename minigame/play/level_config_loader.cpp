/*
 * Turns a level list asset into a LevelConfig ready to play from. load fetches the asset and waits
 * for it, the two parse overloads check its type and shape and return the skips along with the
 * template addresses, and load then fills one slot per address. Parsing reports trouble by
 * exceptions, which load turns into a null result and an error text, so a list with a template
 * that failed to load is not handed out.
 */
#include "minigame/play/level_config_loader.h"

#include "minigame/play/level_config.h"
#include "platform/content/content_system.h"
#include "platform/content/data_asset.h"
#include "platform/engine/object_template.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace zq::minigame {

using nlohmann::json;

std::shared_ptr<LevelConfig> LevelConfigLoader::parse(const json& fields, std::vector<std::string>& addresses) {
    if (!fields.is_object()) throw std::runtime_error("levelConfig is not an object");
    auto config = std::make_shared<LevelConfig>();
    // Both lists are optional: an absent one counts as empty.
    if (auto skips = fields.find("levelSkips"); skips != fields.end()) {
        if (!skips->is_array()) throw std::runtime_error("levelSkips is not a list of indices");
        for (const json& s : *skips) {
            if (!s.is_number_integer()) throw std::runtime_error("levelSkips holds an element that is not an index");
            // The range is not checked: PickRandom only compares, so the skip 99 in a list of five
            // matches nothing.
            config->levelSkips.push_back(s.get<int>());
        }
    }
    addresses.clear();
    if (auto levels = fields.find("lstAllLevel"); levels != fields.end()) {
        if (!levels->is_array()) throw std::runtime_error("lstAllLevel is not a list of template addresses");
        for (const json& a : *levels) {
            if (!a.is_string()) throw std::runtime_error("lstAllLevel holds an element that is not an address");
            addresses.push_back(a.get<std::string>());
        }
    }
    // The slots are null until load fills them, but their number already fixes count().
    config->lstAllLevel.resize(addresses.size());
    return config;
}

std::shared_ptr<LevelConfig> LevelConfigLoader::parse(const content::DataAsset& data,
                                                      std::vector<std::string>& addresses) {
    if (data.type != kType)
        throw std::runtime_error("the data asset is of the type " + data.type + ", not " + kType);
    return parse(data.fields, addresses);
}

std::shared_ptr<LevelConfig> LevelConfigLoader::load(content::ContentSystem& content, const std::string& address,
                                                     std::string& error) {
    auto op = content.loadAsset(address, content::DataAsset::Kind());
    auto data = std::dynamic_pointer_cast<content::DataAsset>(op->waitForCompletion());
    // The reason is copied out before the operation is released.
    const std::string why = op->error();
    content.release(op);
    if (!data) {
        error = address + ": " + (why.empty() ? "not a data asset" : why);
        return nullptr;
    }
    std::vector<std::string> addresses;
    std::shared_ptr<LevelConfig> config;
    try {
        config = parse(*data, addresses);
    } catch (const std::exception& e) {
        error = address + ": " + e.what();
        return nullptr;
    }
    // The templates stay alive through the list: a level is copied from its
    // template each time it is played.
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        auto load = content.loadAsset(addresses[i], ObjectTemplate::kKind);
        auto t = std::dynamic_pointer_cast<ObjectTemplate>(load->waitForCompletion());
        const std::string failed = load->error();
        content.release(load);
        if (!t) {
            // One bad template drops the whole list. The text names both the list and the entry,
            // as in "levels: lstAllLevel: forest: not a template".
            error = address + ": lstAllLevel: " + addresses[i] + ": " + (failed.empty() ? "not a template" : failed);
            return nullptr;
        }
        // Slot i takes the template of address i, which keeps the play order.
        config->lstAllLevel[i] = t->root;
    }
    return config;
}

} // namespace zq::minigame
