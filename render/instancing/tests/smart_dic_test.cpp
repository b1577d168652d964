/*
 * Checks SmartDic, a keyed container that also keeps its entries in dense arrays so they can be
 * reached by position. Adding appends, and removing moves the last entry into the freed slot, so
 * positions are not stable across removals. Tests change the container, read the values in slot
 * order and confirm that arrays and maps still agree.
 */
#include "render/instancing/smart_dic.h"

#include "core/common/singleton_registry.h"
#include "platform/base/log.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace zq::EasyGPUInstancing {
namespace {

using Dic = SmartDic<std::string, std::shared_ptr<int>>;

// Values are shared pointers because null stands for "no value" in the container's results.
std::shared_ptr<int> v(int x) { return std::make_shared<int>(x); }

std::vector<int> valuesOf(const Dic& d) {
    std::vector<int> out;
    for (const auto& p : d.GetValuesEnumerator()) out.push_back(*p);
    return out;
}

// Every key's recorded position holds that key and its value.
void expectConsistent(const Dic& d) {
    // The sizes come first and end the helper on a mismatch, before anything is indexed.
    ASSERT_EQ(d.keys.size(), static_cast<std::size_t>(d.count));
    ASSERT_EQ(d.values.size(), static_cast<std::size_t>(d.count));
    ASSERT_EQ(d.dic.size(), static_cast<std::size_t>(d.count));
    for (const auto& [k, i] : d.idxDic) {
        EXPECT_EQ(d.keys[static_cast<std::size_t>(i)], k);
        EXPECT_EQ(d.values[static_cast<std::size_t>(i)], d.dic.at(k));
    }
}

TEST(SmartDic, RemovalMovesTheLastEntryIntoTheGap) {
    Dic d(5);
    d.Add("a", v(1));
    d.Add("b", v(2));
    d.Add("c", v(3));
    EXPECT_EQ(*d.RemoveByKey("a"), 1);
    EXPECT_EQ(valuesOf(d), (std::vector<int>{3, 2}));
    EXPECT_EQ(d.keys, (std::vector<std::string>{"c", "b"}));
    expectConsistent(d);
    EXPECT_EQ(*d.RemoveByIndex(1), 2);
    EXPECT_EQ(d.RemoveByIndex(1), nullptr);
    // Relies on c's recorded position having followed its move from slot 2 to slot 0.
    EXPECT_EQ(*d.RemoveByKey("c"), 3);
    EXPECT_EQ(d.count, 0);
    expectConsistent(d);
}

TEST(SmartDic, AddRemoveAndTheIndexerKeepTheirRules) {
    LogCapture log;
    Dic d;
    // Null is refused without an error line; the error log below holds just the duplicate's.
    EXPECT_FALSE(d.Add("a", nullptr));
    EXPECT_TRUE(d.Add("a", v(1)));
    EXPECT_FALSE(d.Add("a", v(2)));
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"Smart add repeatedly. Key = a"});
    EXPECT_EQ(d.RemoveByKey("zz"), nullptr);
    EXPECT_EQ(log.texts(LogLevel::Warning), std::vector<std::string>{"Remove zz from smart dic failed.Not exist."});
    d.Set("b", v(2));
    d.Set("a", v(10)); // replaced in place
    EXPECT_EQ(valuesOf(d), (std::vector<int>{10, 2}));
    d.Set("a", nullptr); // none removes
    // The last entry moves from slot 1 into slot 0, which is why index 0 gives "b" below.
    EXPECT_EQ(valuesOf(d), (std::vector<int>{2}));
    EXPECT_EQ(*d["b"], 2);
    EXPECT_EQ(d["a"], nullptr);
    std::shared_ptr<int> out;
    EXPECT_TRUE(d.TryGetByKey("b", out));
    EXPECT_FALSE(d.TryGetByKey("a", out));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(d.GetKeyByIndex(0), "b");
    EXPECT_EQ(d.GetKeyByIndex(3), "");
    EXPECT_EQ(d.GetValueByIndex(-1), nullptr);
    expectConsistent(d);
    d.Clear();
    EXPECT_EQ(d.Count(), 0);
    EXPECT_TRUE(d.Keys().empty());
    SmartDic<int, std::shared_ptr<int>> ints;
    // Out of range gives a default key, which for int is 0 and looks like a real key.
    EXPECT_EQ(ints.GetKeyByIndex(0), 0);
}

TEST(SmartDic, RandomPicksStayConsistent) {
    Dic d;
    std::string key = "x";
    EXPECT_FALSE(d.TryGetRandomKey(key));
    // A failed pick overwrites the caller's key with the default.
    EXPECT_EQ(key, "");
    EXPECT_EQ(d.GetRandomValue(true), nullptr);
    for (int i = 0; i < 8; ++i) d.Add(std::to_string(i), v(i));
    EXPECT_TRUE(d.TryGetRandomKey(key));
    EXPECT_TRUE(d.ContainsKey(key));
    std::vector<int> seen;
    while (d.count > 0) {
        seen.push_back(*d.GetRandomValue(true));
        expectConsistent(d);
    }
    std::sort(seen.begin(), seen.end());
    // Sorted because the picks come in random order: eight removals must yield 0 to 7 once each.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    d.Add("k", v(1));
    EXPECT_EQ(*d.GetRandomValue(false), 1);
    EXPECT_EQ(d.count, 1);
}

TEST(SmartDic, CopyToFillsFromTheIndexWithinBounds) {
    Dic d;
    d.Add("a", v(1));
    d.Add("b", v(2));
    d.Add("c", v(3));
    std::array<std::shared_ptr<int>, 4> out{};
    // Four slots from index 2 leave room for two, so the third value is left out and 2 is
    // returned.
    EXPECT_EQ(d.CopyTo(out, 2), 2);
    EXPECT_EQ(*out[2], 1);
    EXPECT_EQ(*out[3], 2);
    EXPECT_EQ(out[1], nullptr);
    EXPECT_EQ(d.CopyTo(out, 0), 3);
    EXPECT_EQ(d.CopyTo(out, 4), 0);
    EXPECT_EQ(d.CopyTo(out, 5), 0);
    EXPECT_EQ(d.CopyTo(out, -1), 0);
    EXPECT_EQ(d.CopyTo({}, 0), 0);
}

} // namespace
} // namespace zq::EasyGPUInstancing
