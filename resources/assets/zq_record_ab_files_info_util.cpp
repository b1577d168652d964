/*
 * Records which bundles are loaded and adds up their sizes on disk. A name is given its type
 * folder, checked against the list, measured, and then appended to both the list and the text,
 * which is written out whole. The running total is kept as a byte count and as readable text. All
 * of it sits in one per-run state object shared by the static functions, and clearing resets the
 * list, text and totals together so that they keep describing the same names.
 */
#include "resources/assets/zq_record_ab_files_info_util.h"

#include "platform/base/log.h"
#include "platform/base/process_instance.h"
#include "platform/base/relative_path.h"
#include "platform/engine/engine.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace zq {

namespace {

// The recorder's state for the run, forgotten by resetSingletons().
struct State : ProcessInstance<State> {
    std::vector<std::string> abName;
    bool fileMade = false;
    bool writerMade = false;
    std::string fileContent;
    std::string curResName;
    std::string prefix;
    std::int64_t firstPackageSize = 0;
    std::string abSize = "0";
    bool isOpenCollectABResInfo = true;
};

State& state() { return State::Instance(); }

std::string dataPath() {
    Engine* e = Engine::tryCurrent();
    return e ? e->application().dataPath : std::string();
}

// The result is a string literal, never null. Type 8 has no case and falls to the empty prefix,
// like unknown values.
const char* prefixOf(std::int32_t type) {
    switch (type) {
    case 1:
        return "ui/";
    case 2:
        return "fx/";
    case 3:
        return "texture/";
    case 4:
        return "sound/";
    case 5:
        return "scene/";
    case 6:
        return "atlas/";
    case 7:
        return "character/";
    case 9:
        return "prefab/";
    default:
        return "";
    }
}

// The size of a bundle file under the measured folder; 0 when it is missing
// or the name would leave the folder.
std::int64_t bundleBytes(const std::string& name) {
    // The name is joined to a folder path below, so one that is not a safe relative path is
    // refused before the disk is touched.
    if (!isSafeRelativePath(name)) return 0;
    std::error_code ec;
    const auto size = std::filesystem::file_size(ZqRecordABFilesInfoUtil::abFilePath() + name, ec);
    // On failure file_size returns the largest unsigned value, which would become -1 in the sum;
    // the error code is tested so that it counts as 0.
    return ec ? 0 : static_cast<std::int64_t>(size);
}

} // namespace

std::string ZqRecordABFilesInfoUtil::filePath() { return dataPath() + "/FirstABResInfoFile.txt"; }

std::string ZqRecordABFilesInfoUtil::abFilePath() {
    const std::string d = dataPath();
    // Replaces the last segment of the data path: "/proj/Assets" gives
    // "/proj/SDCardTemp/AssetBundle/". With no slash, npos + 1 wraps to 0, the kept part is empty
    // and the result is a relative path.
    return d.substr(0, d.rfind('/') + 1) + "SDCardTemp/AssetBundle/";
}

// Returns a reference into the state, so callers switch recording on or off by assigning to it.
bool& ZqRecordABFilesInfoUtil::isOpenCollectABResInfo() { return state().isOpenCollectABResInfo; }
const std::vector<std::string>& ZqRecordABFilesInfoUtil::abName() { return state().abName; }
const std::string& ZqRecordABFilesInfoUtil::fileContent() { return state().fileContent; }
std::int64_t ZqRecordABFilesInfoUtil::firstPackageSize() { return state().firstPackageSize; }
const std::string& ZqRecordABFilesInfoUtil::abSize() { return state().abSize; }

void ZqRecordABFilesInfoUtil::SaveABResForLoad(std::int32_t type, std::string_view name) {
    State& s = state();
    if (!s.isOpenCollectABResInfo) return;
    if (!s.fileMade) {
        s.firstPackageSize = 0;
        s.fileMade = true;
    }
    s.prefix = prefixOf(type);
    s.curResName = s.prefix + std::string(name);
    // The comparison includes the folder: "main" of type 1 is "ui/main" and of type 2 "fx/main",
    // two separate entries. Returning before the size is added keeps a repeated load from being
    // counted twice.
    if (std::find(s.abName.begin(), s.abName.end(), s.curResName) != s.abName.end()) return;
    s.firstPackageSize += bundleBytes(s.curResName);
    s.abSize = GetFirstPackageSize(s.firstPackageSize);
    s.abName.push_back(s.curResName);
    s.fileContent += s.curResName + "\n";
    WriteTargetFile(s.fileContent);
}

std::string ZqRecordABFilesInfoUtil::GetFirstPackageSize(std::int64_t bytes) {
    constexpr std::int64_t kKilo = 1024, kMega = 1024 * 1024;
    // Both limits belong to the smaller unit: 1024 gives "1024", 1536 gives "1.50K", 1048576 still
    // gives "1024.00K", and 1572864 gives "1.50M".
    if (bytes <= kKilo) return std::to_string(bytes);
    char buf[48];
    if (bytes <= kMega)
        std::snprintf(buf, sizeof buf, "%.2fK", static_cast<double>(static_cast<float>(bytes) / kKilo));
    else std::snprintf(buf, sizeof buf, "%.2fM", static_cast<double>(static_cast<float>(bytes) / kMega));
    return buf;
}

void ZqRecordABFilesInfoUtil::WriteTargetFile(const std::string& text) {
    // Marks that this run has written the file, which ClearConllectABRes requires before it
    // empties anything.
    state().writerMade = true;
    const std::string path = filePath();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text << "\n\n";
    out.flush();
    if (!out) EngineLog::instance().warning("ZqRecordABFilesInfoUtil: cannot write " + path);
}

void ZqRecordABFilesInfoUtil::ClearConllectABRes() {
    State& s = state();
    // Without a write in this run, a record left by an earlier run stays untouched.
    if (!s.writerMade) return;
    const std::string path = filePath();
    // Opening with trunc is enough to empty the file. If that fails, a warning is logged and the
    // state in memory is still reset.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) EngineLog::instance().warning("ZqRecordABFilesInfoUtil: cannot empty " + path);
    s.abName.clear();
    s.firstPackageSize = 0;
    s.abSize = "0";
    // Left as it was, the next name would bring the cleared ones back into the file.
    s.fileContent.clear();
}

void ZqRecordABFilesInfoUtil::TestCalculateABSize() {
    std::ifstream in(filePath());
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) (void)bundleBytes(line);
}

} // namespace zq
