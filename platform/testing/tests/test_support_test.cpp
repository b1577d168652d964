/*
 * Checks the test helpers against the real file system, loopback sockets and the dynamic loader.
 * Tests that need a folder or a port hold it in a local helper object, so the clean-up runs at the
 * end of its scope. ASSERT guards the values later lines depend on, such as descriptors and module
 * handles.
 */
#include "platform/testing/refusing_port.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <string>

namespace zq::test_support {
namespace {

namespace fs = std::filesystem;

TEST(TestSupport, TempDirIsFreshAndGoesWithItsContents) {
    fs::path kept;
    {
        TempDir dir("zq_support");
        // Copied, because the path is still needed after dir is gone.
        kept = dir.path();
        EXPECT_TRUE(fs::is_directory(kept));
        EXPECT_TRUE(fs::is_empty(kept));
        EXPECT_NE(kept.filename().string().find("TempDirIsFreshAndGoesWithItsContents"), std::string::npos);
        // The nested file makes the destructor remove a tree that is not empty.
        writeText(dir / "a" / "b.txt", "x");
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(TestSupport, ARefusingPortRefusesConnectsAndCannotBeTakenWhileItLives) {
    RefusingPort held;
    ASSERT_GT(held.port(), 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // port() is in host byte order, so it is converted back for the socket address.
    a.sin_port = htons(static_cast<std::uint16_t>(held.port()));
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(client, 0);
    EXPECT_NE(::connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // Checked before close, which could change errno.
    EXPECT_EQ(errno, ECONNREFUSED);
    ::close(client);
    const int other = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(other, 0);
    EXPECT_NE(::bind(other, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << "the port is held";
    ::close(other);
}

TEST(TestSupport, FilesRoundTripEveryByte) {
    TempDir dir("zq_support");
    Bytes all;
    // All 256 values, so a translated or sign-mangled byte would show.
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
    // The macro captures the failure readText records, so this test passes only when that failure
    // occurs.
    EXPECT_NONFATAL_FAILURE(readText("/nonexistent/zq/file"), "cannot read");
}

TEST(TestSupport, AModuleLoadsByItsFileName) {
    void* handle = dlopen(ZQ_PROBE_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    // The probe is declared extern "C", so its plain name finds it.
    auto answer = reinterpret_cast<int (*)(int)>(dlsym(handle, "zq_probe_answer"));
    ASSERT_NE(answer, nullptr) << dlerror();
    // The probe returns x * 2 + 1, so 20 gives 41.
    EXPECT_EQ(answer(20), 41);
    dlclose(handle);
}

} // namespace
} // namespace zq::test_support
