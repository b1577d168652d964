#pragma once
#include "platform/engine/engine.h"
#include "platform/testing/temp_dir.h"

#include <filesystem>
#include <memory>
#include <string>

namespace zq::test_support {

// An engine whose persistent folder is a fresh temporary folder. open() shuts
// the running engine down first (it writes what it keeps, as a quitting game
// does) and starts a new one over the same folder, so a test can check what a
// restart finds. The engine goes before the folder.
class TempEngine {
public:
    explicit TempEngine(const std::string& prefix) : dir_(prefix) {}
    ~TempEngine() { close(); }
    TempEngine(const TempEngine&) = delete;
    TempEngine& operator=(const TempEngine&) = delete;

    Engine& open();
    void close() { engine_.reset(); }

    // The running engine; only between open() and close().
    Engine& operator*() const { return *engine_; }
    Engine* operator->() const { return engine_.get(); }
    const std::filesystem::path& root() const { return dir_.path(); }

private:
    TempDir dir_;
    std::unique_ptr<Engine> engine_;
};

} // namespace zq::test_support
