#pragma once
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "resources/update/download_fil_info.h"
#include "resources/update/download_struct.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class HttpClient;

// The older per-file update: compares the MD5 lists in the update folder
// with the download server's and fetches every file whose MD5 text differs
// or that is new. Lists: "filelist.txt" (items between "#": a version, then
// folder prefixes, each "" or a relative path ending in "/") and per prefix
// "<P>md5.txt" (entries between "#", each name@flag@md5@size; flag 0 entries
// only). Nothing in the client adds it or starts it; CheckResVersion runs the
// check as routines on the component.
//
// Sound forms: prefixes and keys must be plain relative paths, malformed
// entries are reported and skipped, a repeated key keeps its first entry and
// a missing local list is empty; each file gets 5 tries 1 s apart, after
// which the check ends writing nothing; bodies never reach the log; files are
// written through a temporary name.
class ZqVersionMgr : public Component {
public:
    const char* typeName() const override { return "ZqVersionMgr"; }
    ZqVersionMgr();
    ~ZqVersionMgr() override;
    ZqVersionMgr(const ZqVersionMgr&) = delete;
    ZqVersionMgr& operator=(const ZqVersionMgr&) = delete;
    void awake() override;

    static constexpr int kTries = 5;
    static constexpr double kRetrySeconds = 1.0;
    static constexpr double kRequestTimeoutSeconds = 5.0;

    // Local time at construction as "yyyymmddhhmmss": year, minute, day,
    // hour of the 12-hour clock, minute, second (the cache-busting query).
    std::string randomKey;
    // The download server, ending in "/" (perFileDownloadUrl of the package's
    // update settings).
    std::string DownloadUrl;
    std::map<std::string, DownloadFilInfo> dicLocalCompareFileInfo;
    std::map<std::string, DownloadFilInfo> dicOnlineCompareFileInfo;
    std::map<std::string, DownloadFilInfo> dicNeedDownloadFileInfo;
    std::map<std::string, DownloadStruct> dicDownloadStruct;
    std::int32_t needDownloadCount = 0;
    std::int32_t curDownloadCount = 0;

    void CheckResVersion();
    bool CopyFileFromAsset(const std::string& fileName);
    void CopyMD5File();
    void CheckAppVersion() {}
    void CollectNeedUpdateFile() {}
    void CollectLocalCompareFileInfo(const std::string& fileListPath);
    Routine CollectOnlineFileInfo();
    Routine DownloadOnlineRes(std::string fileUrl, std::string fileName = {}, std::int32_t fileSize = 0);

    // How the last check ended.
    enum class Outcome { Running, Done, GaveUp, Refused };
    Outcome outcome() const { return outcome_; }
    // Files written by the last check, by key.
    const std::vector<std::string>& written() const { return written_; }
    HttpClient& http();

private:
    // Reads a list text into a map: entries reported against `source`.
    void fillFrom(const std::string& prefix, const std::string& text, const std::string& source,
                  std::map<std::string, DownloadFilInfo>& into);
    // The folder prefixes of a "filelist.txt" text: the items after the
    // first that are plain relative folders, each once.
    std::vector<std::string> prefixesOf(const std::string& fileList, const std::string& source);
    Routine awaitAll(std::int32_t count);
    std::string updateFolder() const;

    std::unique_ptr<HttpClient> http_;
    Outcome outcome_ = Outcome::Running;
    bool gaveUp_ = false;
    std::vector<std::string> written_;
};

} // namespace zq
