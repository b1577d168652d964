/*
 * Checks that the clipboard's text is reached without naming an engine yet lives only as long as
 * the current one: what one engine kept is gone in the next.
 */
#include "platform/engine/clipboard.h"
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(Clipboard, OneTextPerEngineEmptyAtStart) {
    {
        Engine engine;
        EXPECT_EQ(Clipboard::text(), "");
        Clipboard::setText("copied line");
        EXPECT_EQ(Clipboard::text(), "copied line");
        Clipboard::setText("");
        EXPECT_EQ(Clipboard::text(), "");
        Clipboard::setText("kept");
    }
    Engine next;
    EXPECT_EQ(Clipboard::text(), "") << "a new device session starts empty";
}

} // namespace
} // namespace zq
