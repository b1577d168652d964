// Conformance against the public JSONTestSuite parsing corpus: documents that
// must be accepted, must be rejected, or are left to the implementation.
// The harness reads one value with SkipValue and then demands that only
// white space follows; the reader itself never checks the end.
#include "core/json/fast_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

bool accepts(const std::string& text) {
    try {
        zq::FastJson::JsonParser p(text);
        p.SkipValue();
        p.Trim();
        return p.End();
    } catch (const zq::JsonError&) {
        return false;
    }
}

std::string load(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Must-reject documents the reader accepts, and why: each follows from a
// leniency the reader keeps on purpose (the number text of the skipper, any
// unit up to U+0020 as white space, lone keys, raw control units in strings,
// unknown escapes keeping their letter, no check of what the text holds
// before the '"' of a string's end).
const std::map<std::string, std::string>& acceptedByDesign() {
    static const std::map<std::string, std::string> table = {
#include "json_conformance_accepted.inc"
    };
    return table;
}

TEST(JsonConformance, Corpus) {
    const fs::path dir = ZQ_JSON_TEST_SUITE_DIR;
    if (!fs::is_directory(dir)) {
        // CI always has the corpus beside the checkout: missing there is a fault, not a skip.
        const char* ci = std::getenv("ZQ_CI");
        if (ci && std::string(ci) == "1") FAIL() << "corpus not present at " << dir;
        GTEST_SKIP() << "corpus not present at " << dir;
    }
    std::set<std::string> acceptedN;
    int y = 0, n = 0, i = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json") continue;
        const bool ok = accepts(load(entry.path()));
        switch (name[0]) {
        case 'y':
            ++y;
            EXPECT_TRUE(ok) << name << " must be accepted";
            break;
        case 'n':
            ++n;
            if (ok) acceptedN.insert(name);
            break;
        default:
            ++i;
            break;
        }
    }
    EXPECT_GT(y, 90);
    EXPECT_GT(n, 150);
    std::set<std::string> expected;
    for (const auto& [name, reason] : acceptedByDesign()) expected.insert(name);
    for (const auto& name : acceptedN)
        EXPECT_TRUE(expected.count(name)) << name << " is accepted but not in the table";
    for (const auto& name : expected)
        EXPECT_TRUE(acceptedN.count(name)) << name << " is in the table but now rejected";
}

} // namespace
