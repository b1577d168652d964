/*
 * Packs the source files a test has added and brings the content system up over the result. add()
 * has to come before start() or startOn(), because the packing happens there. start() makes and
 * owns the engine while startOn() borrows one, and running_ points at whichever is in use.
 */
#include "tools/contentpack/testing/packed_content.h"

#include "platform/testing/test_files.h"
#include "resources/assets/addressable_asset_manager.h"
#include "tools/contentpack/content_packer.h"

#include <filesystem>
#include <stdexcept>

namespace zq::test_support {

namespace fs = std::filesystem;

PackedContent::~PackedContent() {
    // The held handles go back while their content system is there.
    if (running_) AddressableAssetManager::Reset();
    // Taken down in the reverse of the order in which start() built them.
    content_.reset();
    engine_.reset();
}

void PackedContent::add(const std::string& path, const std::string& text) {
    const fs::path p = dir_ / "src" / path;
    fs::create_directories(p.parent_path());
    writeText(p, text);
}

Engine& PackedContent::start(const std::vector<std::string>& remoteFolders) {
    engine_ = std::make_unique<Engine>();
    startOn(*engine_, remoteFolders);
    return *engine_;
}

void PackedContent::startOn(Engine& engine, const std::vector<std::string>& remoteFolders) {
    tools::PackOptions o;
    o.remoteLoadPath = "file://" + (dir_ / "cdn").string();
    o.remoteBundles = remoteFolders;
    // Both trees come from the same sources and options: pkg is the local package, and cdn is the
    // folder remoteLoadPath points to.
    tools::ContentPacker::pack((dir_ / "src").string(), (dir_ / "pkg").string(), o);
    tools::ContentPacker::pack((dir_ / "src").string(), (dir_ / "cdn").string(), o);
    running_ = &engine;
    engine.application().streamingAssetsPath = (dir_ / "pkg").string();
    engine.application().persistentDataPath = (dir_ / "persistent").string();
    content_ = std::make_unique<content::ContentSystem>(
        content::ContentSettings{(dir_ / "pkg").string(), (dir_ / "persistent").string(), {}});
    AddressableAssetManager::Reset();
    auto init = content_->initialize();
    // Initialisation gets a single frame to finish in; otherwise the test stops here.
    engine.step(1.0 / 60);
    if (!init->isDone()) throw std::runtime_error("the packed content did not initialise");
}

} // namespace zq::test_support
