/*
 * Brings the update folder in line with a download server by comparing MD5 lists and fetching only
 * the files that are new or changed. awake must run first, since it sets the server address and
 * the HTTP client. CheckResVersion then clears the shared state, reads or seeds the local lists
 * and starts the online routine, which fetches the file list, the md5.txt of each folder it names,
 * and the needed files. The download routines run side by side and meet through needDownloadCount,
 * gaveUp_ and dicDownloadStruct. Downloaded files stay in memory until all have arrived, and
 * outcome_ tells how the run ended.
 */
#include "resources/update/zq_version_mgr.h"

#include "platform/base/file_text.h"
#include "platform/base/log.h"
#include "platform/base/relative_path.h"
#include "platform/engine/engine.h"
#include "platform/net/http_client.h"
#include "resources/files/file_utils.h"
#include "resources/hotupdate/atomic_file.h"
#include "resources/update/url_policy.h"
#include "resources/update/zq_update_mgr_new.h"

#include <cstdio>
#include <filesystem>

namespace zq {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

bool hasControl(std::string_view s) {
    // The bytes are read as unsigned because a signed char would make UTF-8 bytes negative, and so
    // below 0x20.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// A relative path that stays inside the update folder.
bool isPlainKey(std::string_view key) {
    return isSafeRelativePath(key) && key.find_first_of("\\:") == std::string_view::npos && !hasControl(key);
}

// "" or a plain relative folder ending in "/".
bool isPrefix(std::string_view p) { return p.empty() || (p.back() == '/' && isPlainKey(p)); }

bool decimal(const std::string& s, long long& out) {
    // Ten digits at most keep v far inside long long; fillFrom sets the tighter 32-bit limit on
    // sizes itself. Signs and spaces are refused, and out is left alone on failure.
    if (s.empty() || s.size() > 10) return false;
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Each part of a relative path escaped for an address; "/" kept.
std::string addressOf(const std::string& key) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = key.find('/', start);
        out += urlEncode(key.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        out += '/';
        start = at + 1;
    }
}

} // namespace

ZqVersionMgr::ZqVersionMgr() {
    // The pattern keeps its historical letters: "mm" is the minute in both places, "hh" the 12-hour clock.
    DateTime t;
    if (Engine* e = Engine::tryCurrent()) t = e->wallClock().local();
    // Hour 0 becomes 12 and 15 becomes 3. At 15:07:09 on the 4th, the digits after the year are
    // 0704030709.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", t.year, t.minute, t.day, hour12, t.minute,
                  t.second);
    randomKey = buf;
}

ZqVersionMgr::~ZqVersionMgr() = default;

void ZqVersionMgr::awake() {
    DownloadUrl = ZqUpdateMgrNew::Settings().perFileDownloadUrl;
    http_ = std::make_unique<HttpClient>(Engine::current());
}

HttpClient& ZqVersionMgr::http() { return *http_; }

std::string ZqVersionMgr::updateFolder() const { return FileUtils::UpdateFolder(); }

bool ZqVersionMgr::CopyFileFromAsset(const std::string& fileName) {
    EngineLog::instance().info(fileName);
    if (!isPlainKey(fileName)) {
        EngineLog::instance().error("ZqVersionMgr: refused the list name " + fileName);
        return false;
    }
    auto bytes = FileUtils::LoadBytesFromFileSync(fileName);
    if (!bytes) return false;
    const fs::path target = fs::path(updateFolder()) / fileName;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    return AtomicFile::Write(target,
                             std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

void ZqVersionMgr::CopyMD5File() {
    auto list = FileUtils::LoadStringFromFileSync("filelist.txt");
    if (!list) return;
    for (const auto& item : split(*list, '#'))
        if (!item.empty()) CopyFileFromAsset(item);
}

// An entry is name@flag@md5@size, and entries are joined by #. With the prefix Lua/,
// a.lua@0@9f@120 becomes the key Lua/a.lua with md5 9f and size 120. A malformed entry is logged
// and skipped without ending the list, an entry with a flag other than 0 is passed over silently,
// and of two equal keys the first stays.
void ZqVersionMgr::fillFrom(const std::string& prefix, const std::string& text, const std::string& source,
                            std::map<std::string, DownloadFilInfo>& into) {
    for (const auto& entry : split(text, '#')) {
        if (entry.empty()) continue;
        const auto f = split(entry, '@');
        long long flag = 0, size = 0;
        if (f.size() < 4 || !decimal(f[1], flag) || !decimal(f[3], size) || size > 0x7fffffff ||
            !isPlainKey(prefix + f[0])) {
            EngineLog::instance().error("md5 file error: " + source);
            continue;
        }
        if (flag != 0) continue;
        into.emplace(prefix + f[0], DownloadFilInfo{f[0], f[2], static_cast<std::int32_t>(size)});
    }
}

// Item 0 is skipped: x#Lua/#Cfg/#Lua/ gives Lua/ and Cfg/. Repeats are dropped because
// CollectOnlineFileInfo starts and awaits one download per prefix, stored under its address. An
// empty item is kept and stands for the update folder itself.
std::vector<std::string> ZqVersionMgr::prefixesOf(const std::string& fileList, const std::string& source) {
    std::vector<std::string> out;
    const auto items = split(fileList, '#');
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (!isPrefix(items[i])) {
            EngineLog::instance().error("file list error: " + source);
            continue;
        }
        if (std::find(out.begin(), out.end(), items[i]) == out.end()) out.push_back(items[i]);
    }
    return out;
}

void ZqVersionMgr::CollectLocalCompareFileInfo(const std::string& fileListPath) {
    auto list = readFileText(fileListPath);
    if (!list) return;
    for (const auto& prefix : prefixesOf(*list, fileListPath)) {
        // The parts are joined without a separator, so updateFolder() has to end in one.
        const std::string path = updateFolder() + prefix + "md5.txt";
        // A folder whose list is missing has no files yet.
        if (auto text = readFileText(path)) fillFrom(prefix, *text, path, dicLocalCompareFileInfo);
    }
}

void ZqVersionMgr::CheckResVersion() {
    // Routines of an earlier run are stopped before the maps are cleared, because
    // DownloadOnlineRes holds a reference into dicDownloadStruct across its waits.
    stopAllRoutines();
    dicLocalCompareFileInfo.clear();
    dicOnlineCompareFileInfo.clear();
    dicNeedDownloadFileInfo.clear();
    dicDownloadStruct.clear();
    written_.clear();
    needDownloadCount = curDownloadCount = 0;
    gaveUp_ = false;
    outcome_ = Outcome::Running;
    const UrlPolicy policy(ZqUpdateMgrNew::Settings().openableSchemes,
                           ZqUpdateMgrNew::Settings().allowHttpContent);
    if (!policy.IsContentAddress(DownloadUrl) || DownloadUrl.empty() || DownloadUrl.back() != '/') {
        EngineLog::instance().error("ZqVersionMgr: refused the download server address");
        outcome_ = Outcome::Refused;
        return;
    }
    const std::string localList = updateFolder() + "filelist.txt";
    std::error_code ec;
    if (fs::is_regular_file(localList, ec)) {
        CollectLocalCompareFileInfo(localList);
    } else if (auto list = FileUtils::LoadBytesFromFileSync("filelist.txt")) {
        const std::string text(list->begin(), list->end());
        for (const auto& prefix : prefixesOf(text, "filelist.txt")) CopyFileFromAsset(prefix + "md5.txt");
        // Written after the md5.txt copies, since this file's presence makes the next run read the
        // local lists instead of seeding them.
        AtomicFile::Write(localList, text);
    }
    startRoutine(CollectOnlineFileInfo());
}

// Fetches one address into dicDownloadStruct, in at most kTries attempts. On success
// needDownloadCount goes up, so it counts finished downloads; on the last failure gaveUp_ is set
// instead, which ends the waiting in awaitAll.
Routine ZqVersionMgr::DownloadOnlineRes(std::string fileUrl, std::string /*fileName*/,
                                        std::int32_t /*fileSize*/) {
    ++curDownloadCount;
    DownloadStruct& d = dicDownloadStruct[fileUrl];
    for (d.tryCount = 1;; ++d.tryCount) {
        d.startTime = Engine::current().time().time();
        d.progress = 0;
        d.state = DownloadState::DOWNLOADING;
        // The key made at construction varies the address, so that caches on the way do not answer
        // with an older file.
        auto request = HttpRequest::Get(fileUrl + "?v=" + randomKey, http_->settings());
        request->setTimeoutSeconds(kRequestTimeoutSeconds);
        d.uwr = http_->send(request);
        while (!d.uwr->isDone()) {
            d.progress = request->downloadProgress();
            co_await endOfFrame();
        }
        if (request->isSuccess()) break;
        EngineLog::instance().error("download " + fileUrl + " error: " + request->error());
        d.uwr.reset();
        if (d.tryCount >= kTries) {
            d.state = DownloadState::GIVINGUP;
            --curDownloadCount;
            gaveUp_ = true;
            co_return;
        }
        co_await secondsRealtime(kRetrySeconds);
    }
    d.progress = 1;
    d.data = d.uwr->request()->text();
    d.text = d.data;
    d.state = DownloadState::FINISHED;
    --curDownloadCount;
    ++needDownloadCount;
    d.uwr.reset();
}

// needDownloadCount must be reset before each group starts. A count of 0 returns at once; a
// give-up returns early, with the other downloads of the group possibly still running.
Routine ZqVersionMgr::awaitAll(std::int32_t count) {
    while (needDownloadCount < count && !gaveUp_) co_await endOfFrame();
}

Routine ZqVersionMgr::CollectOnlineFileInfo() {
    const std::string listUrl = DownloadUrl + "filelist.txt";
    co_await DownloadOnlineRes(listUrl);
    if (gaveUp_) {
        outcome_ = Outcome::GaveUp;
        co_return;
    }
    const std::vector<std::string> prefixes = prefixesOf(dicDownloadStruct[listUrl].text, listUrl);
    // The file list itself has raised the counter to 1; left so, the wait below would end one
    // folder early.
    needDownloadCount = 0;
    for (const auto& p : prefixes) startRoutine(DownloadOnlineRes(DownloadUrl + addressOf(p + "md5.txt")));
    co_await awaitAll(static_cast<std::int32_t>(prefixes.size()));
    if (gaveUp_) {
        outcome_ = Outcome::GaveUp;
        co_return;
    }
    for (const auto& p : prefixes) {
        const std::string url = DownloadUrl + addressOf(p + "md5.txt");
        fillFrom(p, dicDownloadStruct[url].text, url, dicOnlineCompareFileInfo);
    }
    EngineLog::instance().info(std::string(65, '+'));
    // A file is needed when it is missing locally or its md5 differs. Files known only locally are
    // not touched.
    for (const auto& [key, info] : dicOnlineCompareFileInfo) {
        auto local = dicLocalCompareFileInfo.find(key);
        if (local == dicLocalCompareFileInfo.end() || local->second.md5 != info.md5)
            dicNeedDownloadFileInfo.emplace(key, info);
    }
    needDownloadCount = 0;
    for (const auto& [key, info] : dicNeedDownloadFileInfo)
        startRoutine(DownloadOnlineRes(DownloadUrl + addressOf(key), info.fileName, info.size));
    co_await awaitAll(static_cast<std::int32_t>(dicNeedDownloadFileInfo.size()));
    if (gaveUp_) {
        // Nothing is written unless every file arrived.
        outcome_ = Outcome::GaveUp;
        co_return;
    }
    // written_ receives only the keys whose write succeeded; a failed write is logged and the loop
    // goes on to the next file.
    for (const auto& [key, info] : dicNeedDownloadFileInfo) {
        EngineLog::instance().error("** " + key);
        const fs::path target = fs::path(updateFolder()) / key;
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        if (AtomicFile::Write(target, dicDownloadStruct[DownloadUrl + addressOf(key)].data))
            written_.push_back(key);
        else EngineLog::instance().error("ZqVersionMgr: cannot write " + key);
    }
    outcome_ = Outcome::Done;
}

} // namespace zq
