/*
 * Runs ZipHelper's public functions against real archives: fixtures from ZQ_ZIP_FIXTURES, archives
 * written by python3's zipfile, and archives packed by the tests themselves. Files are written
 * below a TempDir, and recorder turns progress events into Seen values, so that a whole sequence
 * can be compared at once. Packed archives are read back by python3 as well as by ZipHelper, so a
 * mistake shared by its packing and unpacking would still show. The tests therefore need python3
 * and a shell.
 */
#include "resources/zip/zip_helper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"

namespace fs = std::filesystem;
using zq::CompressionLevel;
using zq::CompressProgressEventArgs;
using zq::UnZipProgressEventArgs;
using zq::ZipHelper;
using zq::test_support::readText;
using zq::test_support::TempDir;
using zq::test_support::writeText;

namespace {

std::string fixture(const std::string& name) { return std::string(ZQ_ZIP_FIXTURES) + "/" + name; }

// One progress event in a form that compares with ==. The name is optional because the dictionary
// form of CreatZip sends none, which differs from sending an empty one.
struct Seen {
    std::int64_t size;
    int index;
    int count;
    std::string path;
    std::optional<std::string> name;
    bool operator==(const Seen&) const = default;
};

// Works for both kinds of event because both argument types carry the same five fields. The
// delegate keeps a reference to the vector, so the vector must outlive the subscription.
template <class Args>
auto recorder(std::vector<Seen>& out) {
    return zq::Delegate<void(const ZipHelper&, const Args&)>::from([&out](const ZipHelper&, const Args& a) {
        out.push_back({a.Size, a.Index, a.Count, a.Path, a.Name});
    });
}

// Lists folders as well as files, with "/" between the parts. The sort is needed because directory
// iteration has no fixed order.
std::vector<std::string> filesBelow(const fs::path& root) {
    std::vector<std::string> names;
    for (auto& e : fs::recursive_directory_iterator(root))
        names.push_back(e.path().lexically_relative(root).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// The names python3's zipfile reads back, one a line, after its own CRC test.
std::vector<std::string> pythonNames(const fs::path& archive) {
    // The script is in double quotes for the shell and the path in single quotes, so the path must
    // not contain a single quote. testzip returns the first damaged entry or None; a bad checksum
    // thus trips the assert, and python's exit status fails the check at pclose.
    std::string cmd = "python3 -c \"import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
                      "assert z.testzip() is None; print('\\n'.join(sorted(z.namelist())))\" '" +
                      archive.string() + "'";
    std::vector<std::string> names;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return names;
    char line[4096];
    while (fgets(line, sizeof line, p)) {
        std::string s(line);
        // fgets keeps the line break, which is not part of the name.
        if (!s.empty() && s.back() == '\n') s.pop_back();
        names.push_back(s);
    }
    EXPECT_EQ(pclose(p), 0) << "python3 could not read " << archive;
    return names;
}

// Returns the entry's text as it stands, read in blocks rather than lines so that line breaks
// survive. The name must match the stored one exactly, including the kind of separator.
std::string pythonRead(const fs::path& archive, const std::string& entry) {
    std::string cmd = "python3 -c \"import sys,zipfile; "
                      "sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode())\" '" +
                      archive.string() + "' '" + entry + "'";
    std::string text;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    return text;
}

// Names and contents go to python as alternating arguments, which the script takes two at a time.
// ASSERT_EQ ends only this helper on failure, not the test that called it.
void pythonMake(const fs::path& archive, const std::map<std::string, std::string>& entries) {
    std::string cmd =
        "python3 -c \"import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n"
        "a=sys.argv[2:]\nfor i in range(0,len(a),2): z.writestr(a[i],a[i+1])\nz.close()\" '" +
        archive.string() + "'";
    for (auto& [k, v] : entries) cmd += " '" + k + "' '" + v + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

} // namespace

// Each manifest line is a fixture's name, a bar and the expected result; any word other than "ok"
// means that UnZip must fail. Both the return value and lastError are held to it, so a failure
// without a text is caught too.
TEST(ZipHelper, EveryFixtureUnpacksOrFailsAsListed) {
    std::ifstream manifest(fixture("manifest.txt"));
    ASSERT_TRUE(manifest) << "fixtures missing";
    std::string line;
    int cases = 0;
    while (std::getline(manifest, line)) {
        auto bar = line.find('|');
        const std::string name = line.substr(0, bar), expect = line.substr(bar + 1);
        TempDir tmp("zip");
        // The target lies two levels below the temporary folder, so an entry that climbs out by
        // ".." still lands where the checks below look.
        const fs::path target = tmp / "stage/target";
        ZipHelper zip;
        EXPECT_EQ(zip.UnZip(fixture(name), target.string()), expect == "ok")
            << name << ": " << zip.lastError();
        EXPECT_EQ(zip.lastError().empty(), expect == "ok") << name;
        // Nothing may land outside the target, and no refused entry inside it.
        for (auto& e : fs::recursive_directory_iterator(tmp.path())) {
            EXPECT_EQ(e.path().filename().string().find("evil"), std::string::npos)
                << name << " wrote " << e.path();
            EXPECT_FALSE(e.is_symlink()) << name << " made a link " << e.path();
        }
        // "stage" itself is allowed because making the target creates it; anything else must begin
        // with "stage/target".
        for (const auto& f : filesBelow(tmp.path()))
            EXPECT_TRUE(f == "stage" || f.rfind("stage/target", 0) == 0) << name << " wrote " << f;
        // Unpacking goes entry by entry and takes nothing back, so the good entry ahead of the
        // refused one remains on disk.
        if (name.rfind("traversal", 0) == 0 || name == "symlink.zip") {
            EXPECT_EQ(readText(target / "first.txt"), "first") << name << ": entries before the refusal stay";
        }
        ++cases;
    }
    // Keeps an empty or shortened manifest from passing without having tested anything.
    EXPECT_GE(cases, 20);
}

// Checks the order inside UnZip: the event for a file comes first, its bytes reach the disk
// afterwards.
TEST(ZipHelper, UnZipReportsEachFileBeforeWritingIt) {
    TempDir tmp("zip");
    const fs::path target = tmp / "out";
    ZipHelper zip;
    std::vector<Seen> seen;
    std::vector<bool> existedBefore;
    zip.unZipProgress.add(recorder<UnZipProgressEventArgs>(seen));
    // The second handler looks at the disk while the event is being raised, so it sees the state
    // before the file is written. It needs a fresh target; on a second run the files would already
    // be there.
    zip.unZipProgress.add(zq::Delegate<void(const ZipHelper&, const UnZipProgressEventArgs&)>::from(
        [&](const ZipHelper&, const UnZipProgressEventArgs& a) {
            existedBefore.push_back(fs::exists(target / a.Path));
        }));
    // No trailing "/": UnZip adds it.
    ASSERT_TRUE(zip.UnZip(fixture("basic.zip"), target.string())) << zip.lastError();
    // The archive has six entries, of which numbers 2 and 4 are folders. They are passed over
    // without an event but keep their numbers, which leaves 1, 3, 5 and 6.
    const std::vector<Seen> want = {
        {5, 1, 6, "a.txt", "a.txt"},
        {3000, 3, 6, "sub/b.txt", "b.txt"},
        {100000, 5, 6, "sub/deep/c.bin", "c.bin"},
        {0, 6, 6, "empty.txt", "empty.txt"},
    };
    EXPECT_EQ(seen, want);
    EXPECT_EQ(existedBefore, std::vector<bool>(4, false));
    EXPECT_EQ(filesBelow(target), (std::vector<std::string>{"a.txt", "empty.txt", "sub", "sub/b.txt",
                                                            "sub/deep", "sub/deep/c.bin"}));
    EXPECT_EQ(readText(target / "a.txt"), "alpha");
    EXPECT_EQ(fs::file_size(target / "sub/deep/c.bin"), 100000u);
    // Unpacking again replaces the files in place.
    writeText(target / "a.txt", "changed locally");
    ASSERT_TRUE(zip.UnZip(fixture("basic.zip"), target.string() + "/"));
    EXPECT_EQ(readText(target / "a.txt"), "alpha");
}

TEST(ZipHelper, FolderEntriesCountButAreNotReported) {
    TempDir tmp("zip");
    ZipHelper zip;
    std::vector<Seen> seen;
    zip.unZipProgress.add(recorder<UnZipProgressEventArgs>(seen));
    ASSERT_TRUE(zip.UnZip(fixture("twenty.zip"), (tmp / "lua").string()));
    // Twenty entries less two folders make 18 events. The index is the entry's place in the
    // archive, so the folders' numbers are missing from the sequence rather than given to the next
    // file.
    ASSERT_EQ(seen.size(), 18u);
    std::vector<int> indices;
    for (auto& s : seen) {
        EXPECT_EQ(s.count, 20);
        indices.push_back(s.index);
    }
    EXPECT_EQ(indices.front(), 1);
    EXPECT_EQ(indices.back(), 20);
    EXPECT_EQ(std::count(indices.begin(), indices.end(), 5), 0);  // d4/
    EXPECT_EQ(std::count(indices.begin(), indices.end(), 12), 0); // d11/
}

// The same archive is seen in two ways: unpacking turns a backslash into a folder level, while the
// list keeps it as part of the name. Both drop a leading one.
TEST(ZipHelper, BackslashesAreSeparatorsAndLeadingOnesDropped) {
    TempDir tmp("zip");
    ZipHelper zip;
    ASSERT_TRUE(zip.UnZip(fixture("backslash.zip"), (tmp / "out").string())) << zip.lastError();
    EXPECT_EQ(filesBelow(tmp / "out"), (std::vector<std::string>{"dir", "dir/inner.txt", "lead.txt"}));
    EXPECT_EQ(zip.GetZipFileList(fixture("backslash.zip")),
              (std::vector<std::string>{"lead.txt", "dir\\inner.txt"}));
}

// The target is created before the archive is looked for, so it exists even after this failure.
TEST(ZipHelper, MissingArchiveMakesTheFolderAndFails) {
    TempDir tmp("zip");
    ZipHelper zip;
    EXPECT_FALSE(zip.UnZip((tmp / "none.zip").string(), (tmp / "made").string()));
    EXPECT_TRUE(fs::is_directory(tmp / "made"));
    EXPECT_TRUE(zip.GetZipFileList((tmp / "none.zip").string()).empty());
}

TEST(ZipHelper, ExistingLinksInTheTargetAreNeverFollowed) {
    // Each case plants a link in the target before unpacking, pointing to a folder outside it.
    struct Case {
        const char* what;
        std::function<void(const fs::path& target, const fs::path& outside)> plant;
    };
    // The two cases cover the two places where a path can leave the target: a folder on the way
    // and the file at its end.
    const Case cases[] = {
        {"linked folder",
         [](const fs::path& t, const fs::path& o) { fs::create_directory_symlink(o, t / "sub"); }},
        {"linked file",
         [](const fs::path& t, const fs::path& o) {
             writeText(o / "victim.txt", "keep");
             fs::create_symlink(o / "victim.txt", t / "a.txt");
         }},
    };
    for (const auto& c : cases) {
        TempDir tmp("zip");
        const fs::path target = tmp / "target", outside = tmp / "outside";
        fs::create_directories(target);
        fs::create_directories(outside);
        c.plant(target, outside);
        ZipHelper zip;
        // In the first case entering "sub" fails, in the second opening "a.txt" for writing fails.
        // The second must fail before the file is truncated, or the victim would be emptied
        // through the link.
        EXPECT_FALSE(zip.UnZip(fixture("basic.zip"), target.string())) << c.what;
        EXPECT_FALSE(fs::exists(outside / "b.txt")) << c.what;
        EXPECT_FALSE(fs::exists(outside / "deep")) << c.what;
        // Only the second case creates this file.
        if (fs::exists(outside / "victim.txt")) {
            EXPECT_EQ(readText(outside / "victim.txt"), "keep") << c.what;
        }
    }
}

// Goes through the three limits one at a time on the same archive, the others staying at their
// defaults, then through archives whose declared sizes matter.
TEST(ZipHelper, SizesAreBounded) {
    TempDir tmp("zip");
    ZipHelper::Limits small;
    // c.bin has 100000 bytes, ten times this cap.
    small.maxEntryBytes = 10'000;
    ZipHelper entryCap(small);
    EXPECT_FALSE(entryCap.UnZip(fixture("basic.zip"), (tmp / "a").string()));
    EXPECT_FALSE(fs::exists(tmp / "a/sub/deep/c.bin"));

    ZipHelper::Limits total;
    // The files come to 5 + 3000 + 100000 = 103005 bytes. Each of them fits the default entry
    // limit, so it is the sum that fails.
    total.maxTotalBytes = 50'000;
    ZipHelper totalCap(total);
    EXPECT_FALSE(totalCap.UnZip(fixture("basic.zip"), (tmp / "b").string()));

    ZipHelper::Limits entries;
    // One fewer than the archive's six entries; folder entries count towards this limit.
    entries.maxEntries = 5;
    ZipHelper countCap(entries);
    EXPECT_FALSE(countCap.UnZip(fixture("basic.zip"), (tmp / "c").string()));

    // Declared sizes are checked before anything is written: after eight small
    // entries, nine announcing 500 MiB each fail the default 4 GiB total with
    // no file out.
    ZipHelper declared;
    // Eight of the large entries come to 4000 MiB, still under 4096; the ninth makes it 4500. The
    // exact message matters here, because it shows that the total was refused and not a single
    // entry.
    EXPECT_FALSE(declared.UnZip(fixture("declared_4gib.zip"), (tmp / "f").string()));
    EXPECT_EQ(declared.lastError(), "archive too large when unpacked");
    EXPECT_TRUE(fs::is_empty(tmp / "f"));

    // The announced length is believed only as far as it is true.
    ZipHelper plain;
    EXPECT_TRUE(plain.UnZip(fixture("bigger_src.zip"), (tmp / "d").string()));
    EXPECT_FALSE(plain.UnZip(fixture("bigger.zip"), (tmp / "e").string()));
    // An entry is written only after its full length and checksum have been checked, so a false
    // length leaves no partial file.
    EXPECT_FALSE(fs::exists(tmp / "e/bomb.txt"));
}

TEST(ZipHelper, ListNamesUseBackslashesAndSkipFolders) {
    ZipHelper zip;
    EXPECT_EQ(zip.GetZipFileList(fixture("basic.zip")),
              (std::vector<std::string>{"a.txt", "sub\\b.txt", "sub\\deep\\c.bin", "empty.txt"}));
    // An archive that exists but cannot be opened leaves an error text. A missing one gives the
    // same empty list with no error, so callers must look at lastError to tell a damaged archive
    // from an empty one.
    EXPECT_TRUE(zip.GetZipFileList(fixture("truncated.zip")).empty());
    EXPECT_FALSE(zip.lastError().empty());
}

TEST(ZipHelper, AllDirListNamesAndOrder) {
    TempDir tmp("zip");
    const fs::path root = tmp / "root";
    writeText(root / "x.txt", "x");
    writeText(root / "sub/y.txt", "y");
    writeText(root / "sub/deeper/z.txt", "z");
    fs::create_directory_symlink(root, root / "loop"); // a linked folder is not entered

    auto plain = ZipHelper::GetAllDirList(root.string(), false, "");
    // Within each folder the subfolders come before its own files, so the deepest file is first.
    // The test has one file and at most one real subfolder per level, which makes the order
    // certain although directory iteration is not sorted.
    const zq::ZipEntryList wantPlain = {
        {(root / "sub/deeper/z.txt").string(), "sub\\deeper\\z.txt"},
        {(root / "sub/y.txt").string(), "sub\\y.txt"},
        {(root / "x.txt").string(), "x.txt"},
    };
    EXPECT_EQ(plain, wantPlain);

    // The prefix is put once, in front of the base folder's name, and the levels below are
    // appended to it.
    auto based = ZipHelper::GetAllDirList(root.string(), true, "p_");
    ASSERT_EQ(based.size(), 3u);
    EXPECT_EQ(based[0].second, "p_root\\sub\\deeper\\z.txt");
    EXPECT_EQ(based[2].second, "p_root\\x.txt");

    // The function is static and has no lastError to fill, so a missing folder comes out as an
    // exception.
    EXPECT_THROW(ZipHelper::GetAllDirList((tmp / "missing").string(), false, ""), fs::filesystem_error);
}

// Packs a folder into a new archive, with and without the folder's own name in front and at each
// compression level, then reads the result with python3 and with UnZip.
TEST(ZipHelper, CreatZipFromFolderNamesEntriesAfterIt) {
    TempDir tmp("zip");
    const fs::path src = tmp / "Lua";
    writeText(src / "Main.lua", "print('main')");
    writeText(src / "game/ui.lua", "return {}");
    const struct {
        bool includeBase;
        CompressionLevel level;
        std::vector<std::string> names;
    } cases[] = {
        {true, CompressionLevel::Optimal, {"Lua/Main.lua", "Lua/game/ui.lua"}},
        {false, CompressionLevel::Fastest, {"Main.lua", "game/ui.lua"}},
        {false, CompressionLevel::NoCompression, {"Main.lua", "game/ui.lua"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The counter moves on here, so out0.zip is unpacked into back1, and each case gets a
        // folder of its own.
        const fs::path archive = tmp / ("out" + std::to_string(n++) + ".zip");
        ZipHelper zip;
        ASSERT_TRUE(zip.CreatZip(src.string(), archive.string(), c.level, c.includeBase)) << zip.lastError();
        EXPECT_EQ(pythonNames(archive), c.names);
        EXPECT_EQ(pythonRead(archive, c.names[0]), "print('main')");
        // And back through our own reader.
        ASSERT_TRUE(zip.UnZip(archive.string(), (tmp / ("back" + std::to_string(n))).string()));
    }
    // One file into a new archive: one entry named by the file.
    ZipHelper zip;
    ASSERT_TRUE(zip.CreatZip((src / "Main.lua").string(), (tmp / "one.zip").string(),
                             CompressionLevel::Optimal, false));
    EXPECT_EQ(pythonNames(tmp / "one.zip"), std::vector<std::string>{"Main.lua"});
    EXPECT_FALSE(zip.CreatZip((tmp / "nothing").string(), (tmp / "two.zip").string(),
                              CompressionLevel::Optimal, false));
}

TEST(ZipHelper, PackingReplacesOnlyTheEntryOfExactlyTheNewName) {
    TempDir tmp("zip");
    const fs::path archive = tmp / "pack.zip";
    // The names are chosen to resemble "a.txt": one has the same file name in a folder, one merely
    // starts with it. Neither may be touched when "a.txt" is replaced.
    pythonMake(archive,
               {{"a.txt", "old a"}, {"sub/a.txt", "old sub a"}, {"a.txt.bak", "backup"}, {"b.txt", "bee"}});
    writeText(tmp / "src/a.txt", "new a");

    ZipHelper zip;
    std::vector<Seen> seen;
    zip.compressProgress.add(recorder<CompressProgressEventArgs>(seen));
    ASSERT_TRUE(
        zip.CreatZip((tmp / "src/a.txt").string(), archive.string(), CompressionLevel::Optimal, false))
        << zip.lastError();
    // The first event has index 2, because the counter starts at 1 and is raised before use. The
    // count of 4 is the number of entries before the replacement.
    EXPECT_EQ(seen, (std::vector<Seen>{{5, 2, 4, "a.txt", "a.txt"}}));
    EXPECT_EQ(pythonNames(archive), (std::vector<std::string>{"a.txt", "a.txt.bak", "b.txt", "sub/a.txt"}));
    EXPECT_EQ(pythonRead(archive, "a.txt"), "new a");
    EXPECT_EQ(pythonRead(archive, "sub/a.txt"), "old sub a");

    // The dictionary form: "\" and "/" name the same entry; the counter runs on
    // across files; Path is the source's file name and Name is none.
    writeText(tmp / "src/sub_a.txt", "new sub a");
    writeText(tmp / "src/c.txt", "sea");
    seen.clear();
    ASSERT_TRUE(zip.CreatZip(zq::ZipEntryList{{(tmp / "src/sub_a.txt").string(), "sub\\a.txt"},
                                              {(tmp / "src/c.txt").string(), "c.txt"},
                                              {(tmp / "src/a.txt").string(), "b.txt"}},
                             archive.string(), CompressionLevel::Fastest));
    // The sizes are those of the replaced entries: "bee" has 3 bytes while its replacement has 5.
    // "c.txt" matches nothing and so raises no event, but it makes the archive one entry larger,
    // so the last event counts 5 instead of 4.
    EXPECT_EQ(seen,
              (std::vector<Seen>{{9, 2, 4, "sub_a.txt", std::nullopt}, {3, 3, 5, "a.txt", std::nullopt}}));
    // The new entry keeps the name it was given, so "sub/a.txt" has become "sub\a.txt".
    EXPECT_EQ(pythonNames(archive),
              (std::vector<std::string>{"a.txt", "a.txt.bak", "b.txt", "c.txt", "sub\\a.txt"}));
    EXPECT_EQ(pythonRead(archive, "b.txt"), "new a");

    // Without a subscriber the replacement happens all the same, silently.
    ZipHelper quiet;
    writeText(tmp / "src/a.txt", "newest a");
    ASSERT_TRUE(
        quiet.CreatZip((tmp / "src/a.txt").string(), archive.string(), CompressionLevel::Optimal, false));
    EXPECT_EQ(pythonRead(archive, "a.txt"), "newest a");
    EXPECT_EQ(pythonNames(archive).size(), 5u);

    // A folder into the existing archive: GetAllDirList's names, Count = its files.
    seen.clear();
    writeText(tmp / "tree/c.txt", "sea two");
    writeText(tmp / "tree/d/e.txt", "e");
    ASSERT_TRUE(zip.CreatZip((tmp / "tree").string(), archive.string(), CompressionLevel::Optimal, false));
    // The list holds "d\e.txt" and "c.txt". Only the second replaces something, so there is one
    // event, and its count is the two files of the list and not the archive's entries.
    EXPECT_EQ(seen, (std::vector<Seen>{{3, 2, 2, "c.txt", "c.txt"}}));
    EXPECT_EQ(pythonRead(archive, "c.txt"), "sea two");
    EXPECT_EQ(pythonRead(archive, "d\\e.txt"), "e");
    // Packing an archive into itself is refused.
    EXPECT_FALSE(zip.CreatZip(archive.string(), archive.string(), CompressionLevel::Optimal, false));
}

TEST(ZipHelper, DeleteFolderRemovesLinksNotTheirTargets) {
    TempDir tmp("zip");
    writeText(tmp / "outside/keep.txt", "keep");
    writeText(tmp / "doomed/a.txt", "a");
    writeText(tmp / "doomed/sub/b.txt", "b");
    // The link lies one level down, so it is met by the recursion and not by the check on the
    // folder given to the call.
    fs::create_directory_symlink(tmp / "outside", tmp / "doomed/sub/link");
    ZipHelper zip;
    EXPECT_TRUE(zip.DeleteFolder((tmp / "doomed").string()));
    EXPECT_FALSE(fs::exists(tmp / "doomed"));
    EXPECT_EQ(readText(tmp / "outside/keep.txt"), "keep");
    // A folder that is not there counts as deleted, so repeated calls succeed.
    EXPECT_TRUE(zip.DeleteFolder((tmp / "doomed").string())); // already gone
}

// Three threads add and remove handlers of their own while this thread unpacks. The steady handler
// must still receive each event exactly once, whatever list a raise happens to take.
TEST(ZipHelper, SubscriptionChangesFromOtherThreadsWhileUnpacking) {
    TempDir tmp("zip");
    ZipHelper zip;
    std::atomic<int> hits{0};
    // Kept in a variable because removal needs a delegate equal to the one added.
    auto steady = zq::Delegate<void(const ZipHelper&, const UnZipProgressEventArgs&)>::from(
        [&](const ZipHelper&, const UnZipProgressEventArgs&) { hits.fetch_add(1); });
    zip.unZipProgress.add(steady);
    std::atomic<bool> stop{false};
    std::vector<std::thread> churn;
    for (int t = 0; t < 3; ++t) {
        churn.emplace_back([&] {
            // A raise may still call this handler shortly after its removal, from the list it took
            // earlier. The counter lives until stop is set, which happens after the last UnZip, so
            // such a late call finds it alive.
            std::atomic<int> local{0};
            auto h = zq::Delegate<void(const ZipHelper&, const UnZipProgressEventArgs&)>::from(
                [&local](const ZipHelper&, const UnZipProgressEventArgs&) { local.fetch_add(1); });
            while (!stop.load()) {
                zip.unZipProgress.add(h);
                zip.unZipProgress.remove(h);
            }
        });
    }
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(zip.UnZip(fixture("twenty.zip"), (tmp / "out").string()));
    stop = true;
    for (auto& t : churn) t.join();
    // 20 runs with 18 files each make 360 events; a subscription change that lost or doubled the
    // steady handler would alter the number.
    EXPECT_EQ(hits.load(), 20 * 18);
    zip.unZipProgress.remove(steady);
    // Each add in the threads was followed by a remove, so taking away the steady handler must
    // leave nothing.
    EXPECT_FALSE(zip.unZipProgress.hasSubscribers());
}
