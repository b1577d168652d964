#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace zq::test_support {
namespace {

namespace fs = std::filesystem;

TEST(TestSupport, TempDirIsFreshAndGoesWithItsContents) {
    fs::path kept;
    {
        TempDir dir("zq_support");
        kept = dir.path();
        EXPECT_TRUE(fs::is_directory(kept));
        EXPECT_TRUE(fs::is_empty(kept));
        EXPECT_NE(kept.filename().string().find("TempDirIsFreshAndGoesWithItsContents"), std::string::npos);
        writeText(dir / "a" / "b.txt", "x");
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(TestSupport, FilesRoundTripEveryByte) {
    TempDir dir("zq_support");
    Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    struct Case {
        const char* name;
        Bytes bytes;
    };
    for (const Case& c : {Case{"empty", {}}, Case{"every byte", all}, Case{"nul inside", {'a', 0, 'b'}}}) {
        writeBytes(dir / "f.bin", c.bytes);
        EXPECT_EQ(readBytes(dir / "f.bin"), c.bytes) << c.name;
    }
    writeText(dir / "f.bin", "short");
    EXPECT_EQ(readText(dir / "f.bin"), "short") << "writing replaces the whole file";
}

TEST(TestSupport, AMissingFileFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(readText("/nonexistent/zq/file"), "cannot read");
}

TEST(TestSupport, AModuleLoadsByItsFileName) {
    void* handle = dlopen(ZQ_PROBE_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto answer = reinterpret_cast<int (*)(int)>(dlsym(handle, "zq_probe_answer"));
    ASSERT_NE(answer, nullptr) << dlerror();
    EXPECT_EQ(answer(20), 41);
    dlclose(handle);
}

} // namespace
} // namespace zq::test_support
