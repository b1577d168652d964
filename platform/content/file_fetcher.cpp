/*
 * Serves local files through the fetch interface: fetch() checks and opens the file, and each
 * poll() moves one slice per open file into its job until the file ends.
 */
#include "platform/content/file_fetcher.h"

#include <sys/stat.h>

namespace zq::content {

std::string FileFetcher::pathOf(const std::string& url) {
    if (url.rfind("file://", 0) == 0) return url.substr(7);
    return url;
}

bool FileFetcher::handles(const std::string& url) const {
    return url.rfind("file://", 0) == 0 || url.find("://") == std::string::npos;
}

std::shared_ptr<FetchJob> FileFetcher::fetch(const std::string& url) {
    auto job = std::make_shared<FetchJob>();
    job->url = url;
    Open o;
    o.job = job;
    std::string path = pathOf(url);
    struct stat st {};
    // A failed job is returned already done and never enters open_, so poll() does not see it.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        job->done = true;
        job->error = "no such file: " + path;
        return job;
    }
    o.file.reset(std::fopen(path.c_str(), "rb"));
    if (!o.file) {
        job->done = true;
        job->error = "cannot open " + path;
        return job;
    }
    job->total = static_cast<std::uint64_t>(st.st_size);
    open_.push_back(std::move(o));
    return job;
}

void FileFetcher::poll() {
    for (auto it = open_.begin(); it != open_.end();) {
        auto& job = *it->job;
        std::string buf(slice_, '\0');
        std::size_t n = std::fread(buf.data(), 1, buf.size(), it->file.get());
        job.bytes.append(buf.data(), n);
        job.received += n;
        // Only a short read ends a job, so a 512 KiB file with 256 KiB slices needs a third, empty
        // read.
        if (n < buf.size()) {
            job.done = true;
            job.ok = !std::ferror(it->file.get());
            if (!job.ok) job.error = "read error";
            it = open_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace zq::content
