/*
 * Gives each test an update folder and a package folder under its root and points the engine's
 * settings at them.
 */
#include "resources/files/testing/file_layer_fixture.h"

#include "platform/testing/test_files.h"
#include "resources/files/file_utils.h"

namespace zq::test_support {

namespace fs = std::filesystem;

void FileLayerFixture::SetUp() {
    // Made in advance because WriteBytes does not create the subfolders it writes into.
    fs::create_directories(root / "persistent" / "AB_Android" / "Lua");
    fs::create_directories(root / "package" / "Lua" / "ui");
    engine.application().persistentDataPath = (root / "persistent").string();
    engine.application().streamingAssetsPath = (root / "package").string();
    // These are statics that outlive a test, so a key changed by one would otherwise carry over.
    FileUtils::EncryptNum = FileUtils::Bytes(kScriptKey.begin(), kScriptKey.end());
    FileUtils::EncryptLen = 2;
}

void FileLayerFixture::put(const fs::path& p, std::string_view content) { writeText(p, content); }

} // namespace zq::test_support
