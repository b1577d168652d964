#pragma once
#include <functional>
#include <string>
#include <vector>

namespace zq {

// The resources a window loads before it initialises. Until the content
// system's resource lists are wired in, a window's list is this: names and
// a loader that reports each one loaded (possibly later).
class UIPreloadList {
public:
    using Loader = std::function<void(const std::string& name, std::function<void()> loaded)>;

    void Add(std::string name) { names_.push_back(std::move(name)), loaded_.push_back(false); }
    int Count() const { return static_cast<int>(names_.size()); }
    bool AllLoaded() const;
    // Starts loading every resource not yet loaded through the loader (none:
    // they count as loaded at once).
    void BeginLoad(const Loader& loader);
    // Marks a resource loaded (what a loader's completion does).
    void MarkLoaded(const std::string& name);
    // Releases what was loaded and empties the list.
    void Dispose();
    int disposeCount() const { return disposed_; }

private:
    std::vector<std::string> names_;
    std::vector<bool> loaded_;
    int disposed_ = 0;
};

} // namespace zq
