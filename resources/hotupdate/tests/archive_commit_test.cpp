/*
 * Checks that two staged folders and their hash texts go live as one update, wherever the process
 * stops. The tests lay out small files in a temporary root, run ArchiveCommit::commit with a hook
 * that throws at a named step, then run recover as the next start would. Files hold just a
 * version, "43" or "44", so reading them back tells which update is live. The marker Update.commit
 * decides the outcome: with a valid one recovery goes forward to 44, without one it drops what was
 * staged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "resources/hotupdate/archive_commit.h"

namespace fs = std::filesystem;
using namespace zq;
using zq::test_support::readText;
using zq::test_support::TempDir;
using zq::test_support::writeText;

namespace {

// What a kill does to the process: nothing after the step runs.
struct Killed : std::runtime_error {
    // A type of its own, so that EXPECT_THROW tells the simulated kill from a real filesystem or
    // parsing error.
    Killed() : std::runtime_error("killed") {}
};

// The name is copied into the hook, which outlives the caller's temporary string. A name that
// commit never reports throws nothing, and the EXPECT_THROW around the call then fails.
ArchiveCommit::StepHook killAt(const std::string& at) {
    return [at](std::string_view step) {
        if (step == at) throw Killed();
    };
}

// Update 43 installed (scripts, tables and their hash texts), update 44 staged.
void installAndStage(const fs::path& root, bool installed = true) {
    // Without this block the root holds staged folders only, as on a first update.
    if (installed) {
        writeText(root / "Lua/Main.lua", "43");
        writeText(root / "Config/Hero.bin", "43");
        writeText(root / "Lua.hash", "lua-43");
        writeText(root / "Config.hash", "cfg-43");
    }
    writeText(root / "Lua.staging/Main.lua", "44");
    // Present only in update 44, so finding it live shows that the staged folder itself was moved
    // in.
    writeText(root / "Lua.staging/extra.lua", "44");
    writeText(root / "Config.staging/Hero.bin", "44");
}

// The order matters: Lua is swapped before Config, and the hash texts are written in the same
// order.
const std::vector<StagedFolder> kPair = {{"Lua", "Lua.hash", "lua-44"}, {"Config", "Config.hash", "cfg-44"}};

// A missing file reads as "package", meaning that no downloaded version is live in this root.
std::string versionOf(const fs::path& root, const std::string& file) {
    return fs::exists(root / file) ? readText(root / file) : "package";
}

// The folder as the Lua host would find it: one version for both, each hash
// text (when there) naming its folder's version, no leftovers.
void expectOnePair(const fs::path& root, const std::string& want) {
    const std::string scripts = versionOf(root, "Lua/Main.lua"), tables = versionOf(root, "Config/Hero.bin");
    EXPECT_EQ(scripts, want);
    EXPECT_EQ(tables, want);
    // The text is compared with the version found, not with the wanted one, and a missing text
    // passes. Tests that need the text to exist check it themselves.
    if (fs::exists(root / "Lua.hash")) {
        EXPECT_EQ(readText(root / "Lua.hash"), "lua-" + scripts);
    }
    if (fs::exists(root / "Config.hash")) {
        EXPECT_EQ(readText(root / "Config.hash"), "cfg-" + tables);
    }
    for (const char* gone : {"Lua.staging", "Config.staging", "Lua.old", "Config.old", "Update.commit"})
        EXPECT_FALSE(fs::exists(root / gone)) << gone;
}

} // namespace

TEST(ArchiveCommit, PutsThePairInPlaceWithItsHashTexts) {
    TempDir tmp("commit");
    installAndStage(tmp.path());
    std::vector<std::string> steps;
    std::string why;
    ASSERT_TRUE(ArchiveCommit::commit(tmp.path(), kPair, why,
                                      [&](std::string_view s) { steps.emplace_back(s); }))
        << why;
    expectOnePair(tmp.path(), "44");
    EXPECT_EQ(readText(tmp / "Lua.hash"), "lua-44");
    EXPECT_EQ(readText(tmp / "Config.hash"), "cfg-44");
    EXPECT_TRUE(fs::exists(tmp / "Lua/extra.lua"));
    // Old hash texts go before the first swap and new ones come after the last, so a stop in
    // between leaves no text naming a version that is not in place.
    const std::vector<std::string> want = {"commit marked",  "hash texts removed", "Lua swapped",
                                           "Config swapped", "Lua.hash written",   "Config.hash written"};
    EXPECT_EQ(steps, want);
}

TEST(ArchiveCommit, AKillAtAnyStepIsCompletedByTheNextStart) {
    const struct {
        const char* killedAt; // "" : before the marker
        bool installed;
        // A stop before the marker keeps what was live, 43 or nothing. From "commit marked" onward
        // the update must end at 44.
        const char* want;
    } cases[] = {
        {"", true, "43"},
        {"", false, "package"},
        {"commit marked", true, "44"},
        {"hash texts removed", true, "44"},
        {"Lua swapped", true, "44"},
        {"Lua swapped", false, "44"},
        {"Config swapped", true, "44"},
        {"Lua.hash written", true, "44"},
        {"Config.hash written", true, "44"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.killedAt) + (c.installed ? ", over update 43" : ", first update"));
        TempDir tmp("commit");
        installAndStage(tmp.path(), c.installed);
        // With an empty name commit is not run at all, so recover meets staged folders without a
        // marker.
        if (*c.killedAt) {
            std::string why;
            EXPECT_THROW(ArchiveCommit::commit(tmp.path(), kPair, why, killAt(c.killedAt)), Killed);
            // This holds even after "Config.hash written", so the marker may go only once the last
            // hash text is in place.
            EXPECT_TRUE(fs::exists(tmp / "Update.commit"));
        }
        const auto r = ArchiveCommit::recover(tmp.path());
        EXPECT_TRUE(r.error.empty()) << r.error;
        expectOnePair(tmp.path(), c.want);
        // Both folders are reported even if their swaps were finished before the kill, as with
        // "Config.hash written".
        EXPECT_EQ(r.completed.size(), std::string(c.want) == "44" ? 2u : 0u);
        if (std::string(c.want) == "44") {
            EXPECT_EQ(readText(tmp / "Lua.hash"), "lua-44");
            EXPECT_EQ(readText(tmp / "Config.hash"), "cfg-44");
        }
    }
}

TEST(ArchiveCommit, ARecoveryKilledItselfIsCompletedByTheStartAfter) {
    // The first kill comes after Lua is swapped, yet recovery reports "hash texts removed" and
    // "Lua swapped" again. The steps must therefore bear being repeated on a folder that is
    // already in place.
    for (const char* step : {"hash texts removed", "Lua swapped", "Config swapped", "Lua.hash written"}) {
        SCOPED_TRACE(step);
        TempDir tmp("commit");
        installAndStage(tmp.path());
        std::string why;
        EXPECT_THROW(ArchiveCommit::commit(tmp.path(), kPair, why, killAt("Lua swapped")), Killed);
        EXPECT_THROW(ArchiveCommit::recover(tmp.path(), killAt(step)), Killed);
        const auto r = ArchiveCommit::recover(tmp.path());
        EXPECT_TRUE(r.error.empty()) << r.error;
        expectOnePair(tmp.path(), "44");
    }
}

TEST(ArchiveCommit, LeftoversWithoutAMarkerGoAndALiveFolderLeftAsideComesBack) {
    TempDir tmp("commit");
    writeText(tmp / "Lua/Main.lua", "43");
    // Staged without a marker, so it may be incomplete: it must be deleted and the live 43 kept.
    writeText(tmp / "Lua.staging/Main.lua", "half");
    writeText(tmp / "Config.old/Hero.bin", "43"); // a single swap killed between its renames
    writeText(tmp / "Bundles.staging/a.bundle", "old");
    writeText(tmp / "Lua.hash.tmp", "half");
    // An unrelated file in the same root, which the cleanup must not touch.
    writeText(tmp / "IniDomestic.txt", "kept");
    const auto r = ArchiveCommit::recover(tmp.path());
    EXPECT_TRUE(r.error.empty());
    EXPECT_TRUE(r.completed.empty());
    EXPECT_EQ(readText(tmp / "Lua/Main.lua"), "43");
    EXPECT_EQ(readText(tmp / "Config/Hero.bin"), "43");
    EXPECT_FALSE(fs::exists(tmp / "Lua.staging"));
    EXPECT_FALSE(fs::exists(tmp / "Bundles.staging"));
    EXPECT_FALSE(fs::exists(tmp / "Config.old"));
    EXPECT_FALSE(fs::exists(tmp / "Lua.hash.tmp"));
    EXPECT_EQ(readText(tmp / "IniDomestic.txt"), "kept");
    // Only dropped staging folders are listed, in this order. The restored Config.old and the
    // deleted Lua.hash.tmp are not reported.
    EXPECT_EQ(r.removed, (std::vector<std::string>{"Bundles.staging", "Lua.staging"}));
}

TEST(ArchiveCommit, AMarkerThatIsNotOursRenamesNothing) {
    // One text does not parse, one names a folder that climbs out of the root, and one has an
    // absolute hash path, which would replace the root when joined to it.
    for (const char* text : {"not json", R"({"folders":[{"folder":"../x","hashFile":"Lua.hash","hash":"h"}]})",
                             R"({"folders":[{"folder":"Lua","hashFile":"/etc/passwd","hash":"h"}]})"}) {
        SCOPED_TRACE(text);
        TempDir tmp("commit");
        installAndStage(tmp.path());
        writeText(tmp / "Update.commit", text);
        const auto r = ArchiveCommit::recover(tmp.path());
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.completed.empty());
        // The staged folders and the bad marker are gone too, so the next start does not meet them
        // again.
        expectOnePair(tmp.path(), "43");
        EXPECT_EQ(readText(tmp / "Lua.hash"), "lua-43");
    }
}

// The staged folder is checked before anything is changed: a marker written first would bind the
// next start to an update that cannot be completed, and the old hash text would be lost.
TEST(ArchiveCommit, ACommitWithoutItsStagedFolderWritesNoMarker) {
    TempDir tmp("commit");
    writeText(tmp / "Lua/Main.lua", "43");
    writeText(tmp / "Lua.hash", "lua-43");
    std::string why;
    EXPECT_FALSE(ArchiveCommit::commit(tmp.path(), {{"Lua", "Lua.hash", "lua-44"}}, why));
    EXPECT_EQ(why, "no staged Lua");
    EXPECT_FALSE(fs::exists(tmp / "Update.commit"));
    EXPECT_EQ(readText(tmp / "Lua.hash"), "lua-43");
}
