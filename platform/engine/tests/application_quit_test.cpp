/*
 * Checks that quit callbacks run in the order they were added, that a removed or throwing one does
 * not stop the rest, and that ending the engine sends the quit only if nobody sent it before.
 */
#include "platform/engine/application_quit.h"
#include "platform/engine/tests/test_support.h"

#include <gtest/gtest.h>

namespace zq::test {
namespace {

TEST(ApplicationQuit, CallbacksRunOnceInOrderAndTheShutdownSendsWhenNothingDid) {
    Journal j;
    {
        EngineFixture f;
        auto& q = ApplicationQuit::current();
        std::uint64_t second = 0;
        q.add([&] {
            j.push_back("first");
            // Captured by reference: the id is assigned further down, before send() runs this.
            q.remove(second);
        });
        second = q.add([&] { j.push_back("second"); });
        q.add([&] { throw std::runtime_error("quit failed"); });
        q.add([&] { j.push_back("third"); });
        q.send();
        EXPECT_TRUE(q.sent());
        EXPECT_EQ(j, (Journal{"first", "third"}));
        EXPECT_EQ(f.errors(), std::vector<std::string>{"quit failed"});
    }
    EXPECT_EQ(j.size(), 2u) << "the shutdown sends nothing again";
    {
        EngineFixture f;
        ApplicationQuit::current().add([&] { j.push_back("at shutdown"); });
    }
    EXPECT_EQ(j.back(), "at shutdown");
}

} // namespace
} // namespace zq::test
