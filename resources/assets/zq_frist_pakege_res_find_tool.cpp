/*
 * Collects the distinct resource paths passed to it and mirrors them to a JSON file. Each new path
 * is appended to a list, the whole text is rebuilt from that list, and the file is overwritten, so
 * list, text and file advance together. The list and text live in one per-run state object that
 * the static functions share.
 */
#include "resources/assets/zq_frist_pakege_res_find_tool.h"

#include "platform/base/log.h"
#include "platform/base/process_instance.h"
#include "platform/engine/engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace zq::ZqFw {

namespace {

// The recorder's state for the run, forgotten by resetSingletons().
struct State : ProcessInstance<State> {
    std::vector<std::string> abName;
    bool fileMade = false;
    std::string fileContent = "[\n";
};

State& state() { return State::Instance(); }

std::string jsonText(const std::string& path) {
    // The dump quotes and escapes the path. The replace handler substitutes invalid UTF-8, where
    // the default one would throw into the loader.
    return nlohmann::json(path).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

std::string ZqFristPakegeResFindTool::filePath() {
    Engine* e = Engine::tryCurrent();
    return (e ? e->application().dataPath : std::string()) + "/FirstPackageResInfoFile.json";
}

const std::vector<std::string>& ZqFristPakegeResFindTool::abName() { return state().abName; }
const std::string& ZqFristPakegeResFindTool::fileContent() { return state().fileContent; }

void ZqFristPakegeResFindTool::SaveABResForLoad(std::string_view path) {
    State& s = state();
    s.fileMade = true;
    // The first path segment is compared as a whole: "Atlas/a" and plain "Atlas" are left out,
    // while "AtlasX/a" is recorded. Without a slash, find returns npos and substr takes the entire
    // path.
    if (path.substr(0, path.find('/')) == "Atlas") return;
    const std::string p(path);
    if (std::find(s.abName.begin(), s.abName.end(), p) != s.abName.end()) return;
    s.abName.push_back(p);
    // Built from the list, not cut at the first "]" of the text: a path may hold one.
    std::string text = "[\n";
    for (std::size_t i = 0; i < s.abName.size(); ++i)
        text += std::string(i ? ",\n" : "") + jsonText(s.abName[i]);
    s.fileContent = text + "]";
    WriteTargetFile(s.fileContent);
}

void ZqFristPakegeResFindTool::WriteTargetFile(const std::string& text) {
    const std::string path = filePath();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text << "\n\n";
    // Flushing pushes buffered text out now, so a failed write shows in the stream state tested
    // next.
    out.flush();
    if (!out) EngineLog::instance().warning("ZqFristPakegeResFindTool: cannot write " + path);
}

} // namespace zq::ZqFw
