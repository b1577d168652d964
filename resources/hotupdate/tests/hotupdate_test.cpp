/*
 * Tests the path of one downloaded archive: choosing its source from three hash texts, checking
 * its digest, unpacking it to a staging folder and swapping that in, while progress reaches the
 * bar one action per frame. Zip fixtures are given to ArchiveUnpacker as bytes; its worker queues
 * bar actions, frameStep runs them on the calling thread, and poll hands over the result. Most
 * unpacker tests drive this loop through waitFrames and then inspect the files on disk. Expected
 * digests come from Python, so the hashing code is not checked against itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>

#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "resources/hotupdate/archive_commit.h"
#include "resources/hotupdate/archive_digest.h"
#include "resources/hotupdate/archive_unpacker.h"
#include "resources/hotupdate/zip_hash_decision.h"
#include "resources/hotupdate/zip_update_step.h"

namespace fs = std::filesystem;
using namespace zq;
using zq::test_support::readBytes;
using zq::test_support::readText;
using zq::test_support::TempDir;
using zq::test_support::writeText;

namespace {

// ZQ_ZIP_FIXTURES is a macro that the build must define as a string literal naming the fixture
// folder.
std::string fixture(const std::string& name) { return std::string(ZQ_ZIP_FIXTURES) + "/" + name; }

std::vector<std::uint8_t> fixtureBytes(const std::string& name) { return readBytes(fixture(name)); }

// The path travels as a separate argument, so it needs no escaping inside the Python code. It
// stands in single quotes for the shell and must not contain one itself.
std::string pythonSha256(const std::string& path) {
    std::string cmd = "python3 -c \"import hashlib,sys; "
                      "print(hashlib.sha256(open(sys.argv[1],'rb').read()).hexdigest())\" '" +
                      path + "'";
    FILE* p = popen(cmd.c_str(), "r");
    // Room for the 64 digits, the line end and the closing zero.
    char buf[128] = {};
    std::string out = fgets(buf, sizeof buf, p) ? buf : "";
    // If Python is missing or fails, the text is empty and this check reports it here, not only as
    // a digest mismatch later.
    EXPECT_EQ(pclose(p), 0);
    return out; // with its line end, as a hash file may have
}

// The entry positions of twenty.zip that carry files (4 and 11 are folders).
std::vector<int> twentyFileIndices() {
    std::vector<int> v;
    // Positions count from 1 as the bar does, so the folders at 4 and 11, counted from 0, are 5
    // and 12 here. That leaves 18 of 20.
    for (int i = 1; i <= 20; ++i)
        if (i != 5 && i != 12) v.push_back(i);
    return v;
}

// Leaving out the digest means no check is asked for, which is not the same as passing an empty
// text.
UnzipJob job(const fs::path& root, const ZipUpdateStep& step, std::optional<std::string> digest = {}) {
    return UnzipJob{root, std::string(step.zipFileName), step.unzipedRate, step.currentUnzipRate,
                    std::move(digest)};
}

// Records what the unpacker shows. The sink keeps a pointer to this object, so a Bars must be
// declared before the unpacker that uses it and not be moved afterwards.
struct Bars {
    std::vector<float> values;
    std::vector<std::string> texts;
    ArchiveUnpacker::BarSink sink() {
        return [this](float b, const std::string& t) {
            values.push_back(b);
            texts.push_back(t);
        };
    }
};

// Plays the main loop: one frameStep, then one poll, until the result arrives. The result can come
// while actions are still queued, so bars may hold fewer values than there were files. There is no
// time limit; an unzip that never ends hangs the test.
UnzipResult waitFrames(ArchiveUnpacker& u, Bars& bars, int* frames = nullptr) {
    for (int f = 0;; ++f) {
        const auto before = bars.values.size();
        u.frameStep();
        // The size difference is the number of actions this frame ran; zero is fine when the
        // worker has queued nothing yet.
        EXPECT_LE(bars.values.size() - before, 1u) << "more than one action in a frame";
        if (auto r = u.poll()) {
            if (frames) *frames = f;
            return *r;
        }
        // Gives the worker time to go on between frames.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

} // namespace

TEST(ZipHashDecision, ThreeWayComparison) {
    const std::optional<std::string> none;
    // The stored text is tried before the packaged one, so when all three agree the answer is
    // Current. Comparison is exact, and a blank stored text is skipped even when it equals the
    // remote one, as in the row with " \n" on both sides.
    const struct {
        const char* what;
        std::string packaged;
        std::optional<std::string> stored;
        std::string remote;
        ZipSource want;
    } cases[] = {
        {"remote equals stored", "p1", std::string("r1"), "r1", ZipSource::Current},
        {"remote equals stored and packaged", "r1", std::string("r1"), "r1", ZipSource::Current},
        {"remote equals packaged", "r2", std::string("r1"), "r2", ZipSource::Packaged},
        {"first run, packaged current", "r1", none, "r1", ZipSource::Packaged},
        {"equal to neither", "p1", std::string("s1"), "r9", ZipSource::Remote},
        {"first run, neither", "p1", none, "r9", ZipSource::Remote},
        {"packaged unreadable", "", none, "r1", ZipSource::Remote},
        {"case matters", "ABC", std::string("abc0"), "abc", ZipSource::Remote},
        {"nothing trimmed", "abc", std::string("abc\n"), "abc ", ZipSource::Remote},
        {"a blank stored text names no version", "p", std::string(" \n"), " \n", ZipSource::Remote},
        {"an empty stored text names no version", "p", std::string(""), "r1", ZipSource::Remote},
    };
    for (const auto& c : cases) EXPECT_EQ(chooseZipSource(c.packaged, c.stored, c.remote), c.want) << c.what;
}

TEST(ZipHashDecision, HashTextKinds) {
    const std::string digest(64, 'a');
    // Length and alphabet both count: 64 digits in either case make a digest, while 63, 65, or 63
    // and a "g" make a tag. The mixed-case row has 22 + 42 = 64 digits. A line end around the
    // digits is not counted.
    const struct {
        std::string text;
        HashTextKind want;
    } cases[] = {
        {"", HashTextKind::Blank},
        {" \t\r\n", HashTextKind::Blank},
        {digest, HashTextKind::Digest},
        {"0123456789ABCDEFabcdef" + std::string(42, '0'), HashTextKind::Digest},
        {digest + "\n", HashTextKind::Digest},
        {digest.substr(1), HashTextKind::Tag},
        {digest + "0", HashTextKind::Tag},
        {std::string(63, 'a') + "g", HashTextKind::Tag},
        {"43", HashTextKind::Tag},
        {"v1.2.0-build 7", HashTextKind::Tag},
    };
    for (const auto& c : cases) EXPECT_EQ(hashTextKind(c.text), c.want) << "\"" << c.text << "\"";
}

TEST(ZipUpdateStep, TheTwoSteps) {
    const auto& lua = ZipUpdateStep::Lua();
    const auto& cfg = ZipUpdateStep::Config();
    EXPECT_EQ(lua.zipFileName, "Lua.zip");
    EXPECT_EQ(lua.hashFileName, "Lua.hash");
    EXPECT_EQ(cfg.zipFileName, "Config.zip");
    EXPECT_EQ(cfg.logLine, "GC:Config Update");
    EXPECT_EQ(ArchiveUnpacker::folderOf("Bundles.zip"), "Bundles");
    // Each unzip band ends at the step's end bar.
    EXPECT_FLOAT_EQ(lua.unzipedRate + 1 / lua.currentUnzipRate, lua.endBar);
    // Lua runs from 0.5 to 0.5 + 1/10 = 0.6, and Config from 0.9 to 1.0.
    EXPECT_FLOAT_EQ(cfg.unzipedRate + 1 / cfg.currentUnzipRate, cfg.endBar);
}

// The bar is the band's start plus the done share divided by the rate: entry 1 of 20 from 0.5 at
// rate 10 gives 0.5 + 0.05 / 10 = 0.505. The text rounds the percentage up, so 50.5 shows as 51%.
TEST(ArchiveUnpacker, BarValuesInSinglePrecision) {
    const struct {
        float from, rate;
        int index, count;
        float bar;
        const char* text;
    } cases[] = {
        {0.5f, 10.0f, 1, 20, 0.504999995f, "51%"},
        {0.5f, 10.0f, 3, 20, 0.514999986f, "52%"},
        {0.5f, 10.0f, 10, 20, 0.550000012f, "55%"},
        {0.5f, 10.0f, 19, 20, 0.595000029f, "60%"},
        // Single precision: 0.6f x 100 rounds up past 60.
        {0.5f, 10.0f, 20, 20, 0.600000024f, "61%"},
        {0.9f, 10.0f, 1, 20, 0.904999971f, "91%"},
        {0.9f, 10.0f, 19, 20, 0.995000005f, "100%"},
        {0.9f, 10.0f, 20, 20, 1.0f, "100%"},
    };
    for (const auto& c : cases) {
        const float bar = ArchiveUnpacker::barFor(c.from, c.rate, c.index, c.count);
        // Compared exactly, not within a tolerance. Doing the arithmetic in double or in another
        // order can change the last bit, and near a whole percentage that changes the text as
        // well.
        EXPECT_EQ(bar, c.bar) << c.index << "/" << c.count;
        EXPECT_EQ(ArchiveUnpacker::percentText(bar), c.text) << c.index << "/" << c.count;
    }
}

TEST(ArchiveUnpacker, OneActionPerFrameAndLeftoversTakeTheNextBand) {
    TempDir tmp("hot");
    Bars bars;
    ArchiveUnpacker u(bars.sink());
    // True before any job has run; a start clears it until its job succeeds.
    EXPECT_TRUE(u.unzipSuccess());

    // Never stepped: all 18 actions of the first unzip are still queued when it ends.
    ASSERT_TRUE(u.start(job(tmp.path(), ZipUpdateStep::Lua()), fixtureBytes("twenty.zip")));
    // Only poll is called here, so the worker must be able to finish without anyone running its
    // queued actions.
    for (;;) {
        if (auto r = u.poll()) {
            ASSERT_TRUE(r->ok) << r->error;
            break;
        }
        std::this_thread::yield();
    }
    EXPECT_EQ(u.queuedActions(), 18u);
    u.frameStep(); // no unzip runs: nothing happens
    EXPECT_TRUE(bars.values.empty());
    EXPECT_TRUE(fs::exists(tmp / "Lua/f19.lua"));
    EXPECT_FALSE(fs::exists(tmp / "Lua.zip"));
    EXPECT_FALSE(fs::exists(tmp / "Lua.staging"));

    ASSERT_TRUE(u.start(job(tmp.path(), ZipUpdateStep::Config()), fixtureBytes("twenty.zip")));
    auto r = waitFrames(u, bars);
    ASSERT_TRUE(r.ok) << r.error;
    // The 18 leftovers come out first, then the second job's own 18. They carry only entry
    // positions: start and rate are taken from the job running when the action runs, so even Lua's
    // leftovers are drawn in Config's band from 0.9.
    std::vector<int> order = twentyFileIndices();
    const auto second = twentyFileIndices();
    order.insert(order.end(), second.begin(), second.end());
    ASSERT_LE(bars.values.size(), order.size());
    // How many actions ran before the result arrived depends on timing, but those run and those
    // still queued must add up to 2 x 18.
    EXPECT_EQ(bars.values.size() + u.queuedActions(), 36u);
    for (std::size_t i = 0; i < bars.values.size(); ++i) {
        EXPECT_EQ(bars.values[i], ArchiveUnpacker::barFor(0.9f, 10.0f, order[i], 20)) << i;
        EXPECT_LE(bars.values[i], 1.0f);
    }
    EXPECT_TRUE(fs::exists(tmp / "Config/f00.lua"));
}

TEST(ArchiveUnpacker, ReplacesTheLiveFolderWhole) {
    TempDir tmp("hot");
    // Not in the archive, so it would survive if the files were merely unpacked over the old
    // folder.
    writeText(tmp / "Lua/stale.lua", "old");
    writeText(tmp / "Lua/f00.lua", "old");
    Bars bars;
    ArchiveUnpacker u(bars.sink());
    ASSERT_TRUE(u.start(job(tmp.path(), ZipUpdateStep::Lua()), fixtureBytes("twenty.zip")));
    auto r = waitFrames(u, bars);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(fs::exists(tmp / "Lua/stale.lua"));
    EXPECT_EQ(readText(tmp / "Lua/f00.lua"), "-- 0\n");
    EXPECT_FALSE(fs::exists(tmp / "Lua.staging"));
    EXPECT_FALSE(fs::exists(tmp / "Lua.old"));
}

TEST(ArchiveUnpacker, FailuresLeaveTheOldFolderComplete) {
    TempDir tmp("hot");
    // Ends in a line break, and the "its own digest" row still expects success, so the check has
    // to tolerate it.
    const std::string goodDigest = pythonSha256(fixture("twenty.zip"));
    const struct {
        const char* what;
        const char* archive;
        // nullopt asks for no check, while an empty text is a digest that matches nothing and
        // refuses the archive.
        std::optional<std::string> digest;
        bool ok;
    } cases[] = {
        {"escaping entry", "traversal0.zip", std::nullopt, false},
        {"truncated archive", "truncated.zip", std::nullopt, false},
        {"entry bigger than announced", "bigger.zip", std::nullopt, false},
        {"declares 4.4 GiB", "declared_4gib.zip", std::nullopt, false},
        {"digest of another archive", "twenty.zip", pythonSha256(fixture("basic.zip")), false},
        {"digest not hex", "twenty.zip", "not-a-digest", false},
        {"empty digest", "twenty.zip", "", false},
        {"its own digest", "twenty.zip", goodDigest, true},
        {"no digest asked", "twenty.zip", std::nullopt, true},
    };
    for (const auto& c : cases) {
        // The rows share one temporary root, so the folder is reset to a single old file.
        // Otherwise files unpacked by one row would blur the next.
        fs::remove_all(tmp / "Lua");
        writeText(tmp / "Lua/keep.lua", "old");
        Bars bars;
        ArchiveUnpacker u(bars.sink());
        ASSERT_TRUE(u.start(job(tmp.path(), ZipUpdateStep::Lua(), c.digest), fixtureBytes(c.archive)));
        auto r = waitFrames(u, bars);
        EXPECT_EQ(r.ok, c.ok) << c.what;
        EXPECT_EQ(r.error.empty(), c.ok) << c.what << ": " << r.error;
        // Only a digest that does not match refuses the archive before it is opened.
        EXPECT_EQ(r.refused, !c.ok && c.digest.has_value()) << c.what;
        // The old file survives exactly when the job fails: success replaces the folder whole,
        // failure must leave it untouched.
        EXPECT_EQ(fs::exists(tmp / "Lua/keep.lua"), !c.ok) << c.what;
        EXPECT_EQ(fs::exists(tmp / "Lua/f00.lua"), c.ok) << c.what;
        EXPECT_FALSE(fs::exists(tmp / "Lua/first.txt")) << c.what;
        EXPECT_FALSE(fs::exists(tmp / "Lua.staging")) << c.what;
        EXPECT_FALSE(fs::exists(tmp / "Lua.zip")) << c.what;
    }
}

// The hook holds the worker when everything is unpacked to staging but nothing is swapped. That
// makes the overlap certain, so the second start is refused by rule and not by lucky timing.
TEST(ArchiveUnpacker, NoSecondWorkerWhileOneRuns) {
    TempDir tmp("hot");
    std::promise<void> release;
    auto gate = release.get_future().share();
    // Atomic because the worker raises it while the test thread waits on it.
    std::atomic<int> paused{0};
    Bars bars;
    ArchiveUnpacker u(bars.sink(), [&](const UnzipJob&) {
        paused.fetch_add(1);
        gate.wait();
    });
    ASSERT_TRUE(u.start(job(tmp.path(), ZipUpdateStep::Lua()), fixtureBytes("twenty.zip")));
    while (paused.load() == 0) std::this_thread::yield();
    // A restarted chain asks again: refused, nothing touched, the flag still clear.
    EXPECT_FALSE(u.start(job(tmp.path(), ZipUpdateStep::Lua()), fixtureBytes("basic.zip")));
    EXPECT_FALSE(u.unzipSuccess());
    EXPECT_FALSE(u.poll().has_value());
    // The first job's staged files are still there, so the refused start did not clear or
    // overwrite the staging folder.
    EXPECT_TRUE(fs::exists(tmp / "Lua.staging/f19.lua"));
    EXPECT_FALSE(fs::exists(tmp / "Lua")); // not live before the swap
    release.set_value();
    auto r = waitFrames(u, bars);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(fs::exists(tmp / "Lua/f19.lua"));
    EXPECT_FALSE(fs::exists(tmp / "Lua/a.txt"));
    // The hook ran once, so the refused call launched no worker that came to the swap later.
    EXPECT_EQ(paused.load(), 1);
    // Once poll has handed over the result, the same unpacker accepts another job.
    EXPECT_TRUE(u.start(job(tmp.path(), ZipUpdateStep::Lua()), fixtureBytes("basic.zip")));
    EXPECT_TRUE(waitFrames(u, bars).ok);
    EXPECT_TRUE(fs::exists(tmp / "Lua/a.txt"));
}

TEST(ArchiveUnpacker, AnInterruptedSwapIsPutBack) {
    TempDir tmp("hot");
    // An aside copy with no live folder is what a swap leaves when it stops between its two
    // renames.
    writeText(tmp / "Lua.old/Main.lua", "old main");
    ArchiveCommit::restoreAside(tmp.path(), "Lua");
    EXPECT_EQ(readText(tmp / "Lua/Main.lua"), "old main");
    // With a live folder present, an aside copy is left alone for the next swap to drop.
    writeText(tmp / "Lua.old/Main.lua", "older");
    ArchiveCommit::restoreAside(tmp.path(), "Lua");
    EXPECT_EQ(readText(tmp / "Lua/Main.lua"), "old main");
}

// With stageOnly the job ends after unpacking: the live folder keeps its old content, and the
// staged one waits for ArchiveCommit to swap it together with its partner.
TEST(ArchiveUnpacker, AStagingJobLeavesTheLiveFolderForTheCommit) {
    TempDir tmp("hot");
    writeText(tmp / "Lua/f00.lua", "old");
    Bars bars;
    ArchiveUnpacker u(bars.sink());
    UnzipJob j = job(tmp.path(), ZipUpdateStep::Lua(), pythonSha256(fixture("twenty.zip")));
    j.stageOnly = true;
    ASSERT_TRUE(u.start(j, fixtureBytes("twenty.zip")));
    auto r = waitFrames(u, bars);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(readText(tmp / "Lua/f00.lua"), "old");
    EXPECT_EQ(readText(tmp / "Lua.staging/f00.lua"), "-- 0\n");
    EXPECT_FALSE(fs::exists(tmp / "Lua.zip"));
}

TEST(ArchiveDigest, MatchesPython) {
    const std::string want = pythonSha256(fixture("basic.zip"));
    // sha256Hex returns lower-case digits without a line end, so one is added to equal Python's
    // output. A digest that could not be computed becomes a lone line end and fails.
    EXPECT_EQ(ArchiveDigest::sha256Hex(fixture("basic.zip")).value_or("") + "\n", want);
    std::string upper = want;
    for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The expected text is upper-case and still has its line end; matches must overlook both.
    EXPECT_TRUE(ArchiveDigest::matches(fixture("basic.zip"), upper));
    EXPECT_FALSE(ArchiveDigest::matches(fixture("stored.zip"), want));
    EXPECT_FALSE(ArchiveDigest::matches(fixture("none.zip"), want));
}
