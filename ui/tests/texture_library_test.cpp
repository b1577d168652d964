/*
 * Turns a list of textures into a lookup by integer id and checks what is kept, what is dropped
 * and what is logged.
 */
#include "platform/base/log.h"
#include "platform/render/texture_2d.h"
#include "ui/texture_library.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

std::shared_ptr<Texture2D> named(const std::string& name) {
    auto t = std::make_shared<Texture2D>();
    t->name = name;
    return t;
}

TEST(TextureLibrary, TexturesAreFoundByTheNumberTheirNamesSpell) {
    TextureLibrary lib;
    lib.name = "areas";
    auto three = named("3"), twelve = named("12"), again = named("12");
    // Four textures give two entries: "3" and the first "12" stay, "x1" spells no number, and the
    // second "12" loses to the earlier one.
    lib.textures = {three, twelve, named("x1"), again};
    // The capture must exist before DicTextures runs, or its warnings would be missed.
    LogCapture log;
    const auto& d = lib.DicTextures();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d.at(3), three);
    EXPECT_EQ(d.at(12), twelve) << "the first of a repeated id";
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{"TextureLibrary areas: texture \"x1\" is not named by a number; left out",
                                        "TextureLibrary areas: texture \"12\" repeats an id; the first is kept"}));
    EXPECT_EQ(lib.find(4), nullptr);
}

} // namespace
} // namespace zq
