#include "app/client_content.h"
#include "app/persistent_folder_lock.h"
#include "platform/engine/engine.h"
#include "platform/testing/temp_dir.h"
#include "resources/update/zq_update_mgr_new.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zq::app {
namespace {

// The content system's HTTP client follows the build's rule for content,
// redirects included.
TEST(ClientContent, TheContentClientTakesTheBuildsSchemeRule) {
    Engine engine;
    for (bool allowHttp : {false, true}) {
        UpdateSettings s;
        s.allowHttpContent = allowHttp;
        ZqUpdateMgrNew::SetSettings(s);
        EXPECT_EQ(contentHttpSettings().schemes,
                  allowHttp ? HttpSchemeRule::NoDowngrade : HttpSchemeRule::HttpsOnly);
    }
    ZqUpdateMgrNew::ResetForTests();
}

// One holder at a time; the folder is free again once the holder is gone.
TEST(PersistentFolderLock, OneClientPerFolder) {
    test_support::TempDir dir("folder_lock");
    std::optional<PersistentFolderLock> first(std::in_place, dir.path().string());
    EXPECT_EQ(first->state(), PersistentFolderLock::State::Held);
    PersistentFolderLock second(dir.path().string());
    EXPECT_EQ(second.state(), PersistentFolderLock::State::HeldByOther);
    first.reset();
    PersistentFolderLock third(dir.path().string());
    EXPECT_EQ(third.state(), PersistentFolderLock::State::Held);
    PersistentFolderLock nowhere((dir / "missing").string());
    EXPECT_EQ(nowhere.state(), PersistentFolderLock::State::NotPossible);
    EXPECT_FALSE(nowhere.reason().empty());
}

} // namespace
} // namespace zq::app
