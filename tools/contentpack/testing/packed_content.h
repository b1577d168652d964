#pragma once
#include "platform/content/content_system.h"
#include "platform/engine/engine.h"
#include "platform/testing/temp_dir.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq::test_support {

// For test programs: source assets packed by the content tool into a
// temporary package, with the engine, the content system and the asset
// layer of a running client over it. Folders named remote are fetched from
// a local copy as a CDN would serve them, so their loads complete frames later.
class PackedContent {
public:
    explicit PackedContent(const std::string& prefix) : dir_(prefix) {}
    ~PackedContent();
    PackedContent(const PackedContent&) = delete;
    PackedContent& operator=(const PackedContent&) = delete;

    // A source file by its path in the source folder ("Shader/x.shader.json").
    void add(const std::string& path, const std::string& text);
    Engine& start(const std::vector<std::string>& remoteFolders = {});
    // The same over an engine the test already runs (one engine lives at a
    // time); it must outlive this.
    void startOn(Engine& engine, const std::vector<std::string>& remoteFolders = {});

    Engine& engine() const { return *running_; }
    content::ContentSystem& content() const { return *content_; }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    std::unique_ptr<Engine> engine_;
    Engine* running_ = nullptr;
    std::unique_ptr<content::ContentSystem> content_;
};

} // namespace zq::test_support
