/*
 * Keeps the list of quality levels, the selected one and an optional pipeline for each. The
 * constructor loads them from a settings file through applyJson. The other methods rely on the
 * pipeline list being as long as the name list and on the level indexing both, which setNames and
 * the range checks maintain.
 */
#include "platform/render/quality_settings.h"

#include "platform/base/file_text.h"
#include "platform/base/log.h"
#include "platform/render/render_pipeline.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace zq {

QualitySettings::QualitySettings(Engine& engine) {
    const std::string package = engine.application().streamingAssetsPath;
    if (package.empty()) return;
    const std::string file = package + "/Settings/quality_settings.json";
    // A file that cannot be read is skipped silently; one with bad content is logged, and
    // construction still completes.
    if (auto text = readFileText(file)) {
        try {
            applyJson(*text);
        } catch (const std::exception& e) {
            EngineLog::instance().error(file + ": " + e.what());
        }
    }
}

// Pipelines stay with their index, not their name, and added levels start without one. A level
// past the end moves to the last: level 4 with three names becomes 2.
void QualitySettings::setNames(std::vector<std::string> names) {
    if (names.empty()) names.push_back("Default");
    names_ = std::move(names);
    pipelines_.resize(names_.size());
    if (level_ >= static_cast<int>(names_.size())) level_ = static_cast<int>(names_.size()) - 1;
}

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    // Records the index as asked, before clamping: with three levels, a request for 7 is logged as
    // 7 but selects 2.
    requests_.push_back(index);
    const int last = static_cast<int>(names_.size()) - 1;
    if (index < 0 || index > last) {
        EngineLog::instance().warning("QualitySettings.SetQualityLevel: no level " + std::to_string(index) +
                                      " (0 to " + std::to_string(last) + ")");
        index = index < 0 ? 0 : last;
    }
    level_ = index;
}

// An empty slot means the level has no pipeline of its own, so the current global asset is used.
std::shared_ptr<UniversalRenderPipelineAsset> QualitySettings::renderPipeline() const {
    if (auto& own = pipelines_[static_cast<std::size_t>(level_)]) return own;
    return RenderPipeline::current().asset();
}

// Passing null restores that fallback; an index out of range is ignored.
void QualitySettings::setRenderPipeline(int level, std::shared_ptr<UniversalRenderPipelineAsset> asset) {
    if (level >= 0 && level < static_cast<int>(pipelines_.size()))
        pipelines_[static_cast<std::size_t>(level)] = std::move(asset);
}

void QualitySettings::applyJson(std::string_view text) {
    auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object())
        throw std::invalid_argument("the quality settings are not an object");
    std::vector<std::string> names;
    if (auto it = j.find("names"); it != j.end()) {
        if (!it->is_array()) throw std::invalid_argument("names is not a list of texts");
        for (auto& n : *it) {
            if (!n.is_string()) throw std::invalid_argument("names is not a list of texts");
            names.push_back(n.get<std::string>());
        }
    }
    // Must precede the check of "current", which is measured against the new names. A bad
    // "current" throws after the names have already been replaced, while a bad name throws before
    // anything changes. Without "names" the list becomes just "Default".
    setNames(std::move(names));
    if (auto it = j.find("current"); it != j.end()) {
        if (!it->is_number_integer()) throw std::invalid_argument("current is not a whole number");
        const int c = it->get<int>();
        if (c < 0 || c >= static_cast<int>(names_.size()))
            throw std::invalid_argument("current names no level");
        level_ = c;
    }
}

} // namespace zq
