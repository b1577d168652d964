/*
 * Drives the announcement manager through whole loads against the fixture's server and checks what
 * each leaves behind: the model, the events in their order, the stored settings, the log and the
 * load report. A test first sets what the load depends on, such as the stored language, the client
 * id, the CDN root or a server rule, then runs the load and compares. Clocks are moved by hand
 * where time matters. The last test needs no board and checks the date parser alone.
 */
#include "resources/announcement/announcement_date.h"
#include "resources/announcement/tests/board_fixture.h"

#include "platform/net/http_client.h"

#include <nlohmann/json.hpp>

namespace zq::announcement_test {
namespace {

using J = nlohmann::json;

TEST_F(BoardTest, TheRunsBoardFromItsOnlineBlock) {
    LogCapture log(false);
    // Stored before the load, which picks the texts by it; the English titles below depend on
    // this.
    ZqStorageTool::SetString(ZqAnnouncementMgr::kLanguageKey, "en");
    ASSERT_TRUE(load());
    EXPECT_TRUE(mgr->isFinish);
    // "audit" serves the same game server, but "online" comes first.
    EXPECT_EQ(mgr->report().block, "online");
    EXPECT_TRUE(log.contains("InitAnnouncementData jsonData online"));
    EXPECT_TRUE(mgr->CheckIsAnnouncementActive());
    EXPECT_TRUE(mgr->CheckIsDefaultOpen());
    EXPECT_TRUE(mgr->CheckHaveJsonData());
    auto info = mgr->GetAnnouncementInfo();
    EXPECT_EQ(info->mainTitle, "Notices");
    EXPECT_EQ(info->tips, "Do not show again today");
    // The closed tab is left out; the future file is never asked for.
    ASSERT_EQ(info->announcementDataList.size(), 2u);
    EXPECT_EQ(info->announcementDataList[0]->type, "news");
    EXPECT_EQ(info->announcementDataList[1]->title, "Events");
    EXPECT_EQ(info->announcementDataList[1]->announcementContentList.size(), 1u);
    // The file name carries its own date, so a file dated 2999 can be ruled out without a request.
    EXPECT_EQ(requestsFor("/cdn/announcement/27/plan_2999-01-01.json"), 0u);
    EXPECT_EQ(requestsFor("/cdn/announcement/27/event_2020-03-01 10:00:00.json"), 1u);
    // The newest tab's first file dates the promotion check.
    ASSERT_TRUE(mgr->newTopupTime);
    // The listed name is "event_2020-03-01 10:00:00"; Day keeps the date and drops the time, which
    // gives 20200301.
    EXPECT_EQ(AnnouncementDate::Day(*mgr->newTopupTime), "20200301");
    // Opened by itself once: the event asked for it, it may log in, not ticked today.
    ZqStorageTool::SetInt(ZqAnnouncementMgr::kLoginKey, 1);
    events.clear();
    ASSERT_TRUE(load(1));
    // Compares the order as well: the opening event comes before the button's.
    EXPECT_EQ(events, (std::vector<int>{1180, 1184}));
}

TEST_F(BoardTest, TheModelAsJson) {
    ASSERT_TRUE(load());
    const J j = J::parse(mgr->GetAnnouncementInfoJson());
    ASSERT_TRUE(j.is_object());
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    // nlohmann's default object type sorts its keys, so the parsed form cannot show the order in
    // which they were written. The next check therefore looks at the raw text.
    EXPECT_EQ(keys, (std::vector<std::string>{"announcementDataList", "mainTitle", "tips"}))
        << "keys by name";
    // A position of 0 means that the text starts with this piece.
    EXPECT_EQ(mgr->GetAnnouncementInfoJson().find("{\"mainTitle\":\"公告\",\"tips\":"), 0u)
        << "in the model's order";
    const J& news = j["announcementDataList"][0]["announcementContentList"][0];
    // The news file has no "dateTitle": an empty text.
    EXPECT_EQ(news["dateTitle"], "");
    EXPECT_EQ(news["date"], "2020-01-01");
    EXPECT_EQ(news["announcementSubContentList"][0]["subContentList"][1], "Thank you for playing.");
    // Another language without a model: an error to the caller.
    mgr->currentLanguageCode = "fr";
    EXPECT_THROW(mgr->GetAnnouncementInfoJson(), std::out_of_range);
}

TEST_F(BoardTest, AFailedConfigurationIsAskedOnceMoreUnderTheFallbackId) {
    // The server has no configuration under 99, so the first request fails and the second goes to
    // 31780.
    ZqUpdateMgrNew::ClientIdInt = 99;
    ZqStorageTool::SetString(ZqAnnouncementMgr::kLanguageKey, "en");
    // The root is set again after the client id has changed, an order that the other tests
    // changing the id keep too.
    mgr->SetCdnRootAddress(server->url("/cdn/"));
    ASSERT_TRUE(load());
    EXPECT_EQ(requestsFor("/cdn/announcement/99/config.json"), 1u);
    EXPECT_EQ(requestsFor("/cdn/announcement/31780/config.json"), 1u);
    EXPECT_EQ(mgr->currentClientIdInt, 31780);
    EXPECT_EQ(mgr->GetAnnouncementInfo()->mainTitle, "Notices (domestic)");
    // The fallback id stays for later loads: both attempts of the next load ask it.
    fs::remove_all(dir / "root" / "cdn" / "announcement" / "31780");
    events.clear();
    ASSERT_TRUE(load());
    // One request from the first load and two from the second make 3, while 99 stays at its single
    // request.
    EXPECT_EQ(requestsFor("/cdn/announcement/31780/config.json"), 3u);
    EXPECT_EQ(requestsFor("/cdn/announcement/99/config.json"), 1u);
    EXPECT_TRUE(mgr->isFinish);
    EXPECT_TRUE(events.empty());
}

TEST_F(BoardTest, AStalledConfigurationEndsTheLoadAfterTenSecondsWithoutARetry) {
    server->setRule("/cdn/announcement/27/config.json", stall());
    const int before = mgr->report().loads;
    // Sent directly instead of through load(), because the test has to look at the manager while
    // the load is still waiting.
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_UPDATE_ANNOUNCEMENT_DATA, std::int32_t{1});
    ASSERT_TRUE(runUntil([&] { return requestsFor("/cdn/announcement/27/config.json") == 1; }));
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(mgr->loading());
    // The limit is strict: at 10.0 s the load goes on, and at 10.5 s it ends.
    real->advance(10.0);
    frame();
    EXPECT_TRUE(mgr->loading()) << "exactly 10 s is not more than 10 s";
    real->advance(0.5);
    frame();
    EXPECT_FALSE(mgr->loading());
    EXPECT_EQ(mgr->report().loads, before + 1);
    EXPECT_TRUE(mgr->isFinish);
    EXPECT_EQ(mgr->http().activeCount(), 0u) << "the stalled request is aborted";
    // Gives a retry some frames to show itself. Unlike a failed request, one that runs out of time
    // is not repeated under the fallback id.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(requestsFor("/cdn/announcement/31780/config.json"), 0u);
    EXPECT_TRUE(events.empty());
}

TEST_F(BoardTest, ABoardSwitchedOffSendsOnlyTheButtonEvent) {
    ASSERT_TRUE(load());
    // Kept to compare the pointer later: the same object means that the model was not replaced,
    // and its size that it was not emptied.
    const auto model = mgr->GetAnnouncementInfo();
    ZqUpdateMgrNew::ClientIdInt = 28;
    mgr->SetCdnRootAddress(server->url("/cdn/"));
    events.clear();
    LogCapture log(false);
    // The value 1 asks for the board to open, yet a board that is switched off sends no 1180.
    ASSERT_TRUE(load(1));
    EXPECT_EQ(events, std::vector<int>{1184});
    EXPECT_TRUE(log.contains("cdn config close announcement"));
    // Differs from a load that fails, which leaves isFinish true.
    EXPECT_FALSE(mgr->isFinish);
    EXPECT_FALSE(mgr->CheckIsAnnouncementActive());
    // The model of the earlier load is as it was.
    EXPECT_EQ(mgr->GetAnnouncementInfo(), model);
    EXPECT_EQ(model->announcementDataList.size(), 2u);
}

TEST_F(BoardTest, ALanguageTheBlockDoesNotServeFallsBackToChinese) {
    ZqStorageTool::SetString(ZqAnnouncementMgr::kLanguageKey, "fr");
    ASSERT_TRUE(load());
    // The load changes the current code itself, so later lookups find the Chinese model.
    EXPECT_EQ(mgr->currentLanguageCode, "zh_cn");
    EXPECT_EQ(mgr->GetAnnouncementInfo()->announcementDataList[1]->title, "活动");
    // "none" and nothing stored both mean Chinese.
    ZqStorageTool::SetString(ZqAnnouncementMgr::kLanguageKey, "none");
    // No load runs in between: the code is worked out from the stored value at the time of the
    // call.
    EXPECT_EQ(mgr->GetCurrentLanguageCode(), "zh_cn");
}

// Each row gives the event's value, the two stored settings and the expected result. Only the
// first row meets every condition; a value of 2 counts like 0, a mere update of the data.
TEST_F(BoardTest, TheEventOpensTheBoardOnlyUnderItsThreeConditions) {
    struct Case {
        std::int32_t value;
        int login;
        int tickedToday;
        bool opens;
        const char* why;
    } cases[] = {
        {1, 1, 0, true, "InitAnnouncementData CallByEvent"},
        {1, 0, 0, false, "not opened by itself (AnnouncementLogin is not 1)"},
        {1, 1, 1, false, "not opened by itself (ticked today)"},
        {0, 1, 0, false, "InitAnnouncementData Only UpdateData"},
        {2, 1, 0, false, "InitAnnouncementData Only UpdateData"},
    };
    for (const auto& c : cases) {
        // Both settings are written for every row, so none depends on what the row before it left.
        ZqStorageTool::SetInt(ZqAnnouncementMgr::kLoginKey, c.login);
        // The key is made from the local day of the test's clock, so a tick counts for that day
        // only.
        ZqStorageTool::SetInt(ZqAnnouncementMgr::PopUpKeyFor(wall->local()), c.tickedToday);
        events.clear();
        ASSERT_TRUE(load(c.value));
        EXPECT_EQ(count(1180), c.opens ? 1u : 0u) << c.value << " " << c.login << " " << c.tickedToday;
        EXPECT_EQ(count(1184), 1u);
        EXPECT_EQ(mgr->report().decision, c.why);
    }
    // "default_open" other than 1 keeps it shut too.
    auto config =
        J::parse(test_support::readText(dir / "root" / "cdn" / "announcement" / "27" / "config.json"));
    config["online"]["default_open"] = "0";
    writeCdn("announcement/27/config.json", config.dump());
    // With the login value still 1 from the last row and no tick, default_open is the one
    // condition that fails.
    ZqStorageTool::SetInt(ZqAnnouncementMgr::PopUpKeyFor(wall->local()), 0);
    events.clear();
    ASSERT_TRUE(load(1));
    EXPECT_EQ(count(1180), 0u);
    EXPECT_FALSE(mgr->CheckIsDefaultOpen());
}

// Outside the promotion window the check answers true for one calendar day, remembered under a key
// that holds the day of newTopupTime. Inside the window the stored day plays no part.
TEST_F(BoardTest, ThePromotionCheck) {
    ASSERT_TRUE(load());
    ASSERT_TRUE(mgr->topupStartTime && mgr->topupEndTime);
    LogCapture log(false);
    const std::string key = "AnnouncementCheck_20200301";
    // Outside the window: true on the first day, which is stored, and false from the next day on.
    EXPECT_TRUE(mgr->CheckIsPopUpTiming(unixSeconds(2021, 1, 1, 10)));
    EXPECT_EQ(ZqStorageTool::GetString(key), "20210101");
    EXPECT_TRUE(mgr->CheckIsPopUpTiming(unixSeconds(2021, 1, 1, 23, 59, 59)));
    EXPECT_FALSE(mgr->CheckIsPopUpTiming(unixSeconds(2021, 1, 2)));
    EXPECT_TRUE(log.contains("InitAnnouncementData out range"));
    // Inside the window, both bounds included, whatever the stored day.
    EXPECT_TRUE(mgr->CheckIsPopUpTiming(unixSeconds(2020, 3, 1)));
    EXPECT_TRUE(mgr->CheckIsPopUpTiming(unixSeconds(2020, 3, 31, 23, 59, 59)));
    EXPECT_TRUE(log.contains("InitAnnouncementData in topup range"));
    // One second past the end. The stored day is still 20210101 and not 20200401, so the answer is
    // false.
    EXPECT_FALSE(mgr->CheckIsPopUpTiming(unixSeconds(2020, 4, 1)));
    // Not a number: false, and nothing stored.
    mgr->newTopupTime = WallClock::fromCivil(2022, 2, 2);
    EXPECT_FALSE(mgr->CheckIsPopUpTiming("soon"));
    // Digits followed by a letter are refused as a whole, not read as 12.
    EXPECT_FALSE(mgr->CheckIsPopUpTiming("12a"));
    EXPECT_FALSE(ZqStorageTool::HasKey("AnnouncementCheck_20220202"));
    // A stored day that does not read as one counts as none.
    ZqStorageTool::SetString("AnnouncementCheck_20220202", "2022-02-02");
    // The dashed text is not a day in the eight-digit form, so this call counts as the first and
    // overwrites it.
    EXPECT_TRUE(mgr->CheckIsPopUpTiming(unixSeconds(2023, 1, 1)));
    EXPECT_EQ(ZqStorageTool::GetString("AnnouncementCheck_20220202"), "20230101");
}

TEST_F(BoardTest, MalformedConfigurationsEndTheLoadWithoutEvents) {
    struct Case {
        std::int32_t clientId;
        const char* what;
    } cases[] = {{29, "no fangzhen block"}, {30, "not JSON"}};
    for (const auto& c : cases) {
        ZqUpdateMgrNew::ClientIdInt = c.clientId;
        mgr->SetCdnRootAddress(server->url("/cdn/"));
        events.clear();
        ASSERT_TRUE(load(1)) << c.what;
        // Here isFinish tells that the load has ended, not that it brought a model.
        EXPECT_TRUE(mgr->isFinish) << c.what;
        EXPECT_TRUE(events.empty()) << c.what;
        EXPECT_FALSE(mgr->CheckHaveJsonData()) << c.what;
    }
    // No block for this game server: the same.
    ZqUpdateMgrNew::ClientIdInt = 27;
    // The configuration of client 27 is sound, but none of its blocks names this server address,
    // so the reported block stays empty.
    ZqUpdateMgrNew::ServerAddress = "@CDN@/elsewhere";
    mgr->SetCdnRootAddress(server->url("/cdn/"));
    events.clear();
    ASSERT_TRUE(load(1));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(mgr->report().block, "");
    // No CDN root: ends at once.
    mgr->SetCdnRootAddress(std::nullopt);
    ASSERT_TRUE(load(1));
    EXPECT_TRUE(mgr->isFinish);
}

TEST_F(BoardTest, OutsideJsonOfTheWrongShape) {
    // Tabs are read in order. The plain string and the tab with open "yes" are passed over, "01"
    // counts as 1, and the tab "broken" lacks a description and ends the load, so the tab "never"
    // is not reached.
    const J block = J::parse(R"({
        "server_address": "@CDN@/login", "active": 1.0, "default_open": true,
        "mainTitle": 5, "tips": {"zh_cn": 7}, "topup_start": "soon", "language_code": "zh_cn",
        "content": [
            "not a tab",
            {"open": "yes", "type": "a", "announcement": {"zh_cn": {"title": "A"}}},
            {"open": "01", "type": 12, "announcement": {"zh_cn": {"title": "Numbers", "description": "d",
                "list": ["../x_2020-01-01", "a/b_2020-01-01", "bad\\name_2020-01-01", "array_2020-01-01", 3,
                         "ok_2020-01-01", "undated"]}}},
            {"open": 1, "type": "broken", "announcement": {"zh_cn": {"title": "B", "list": []}}},
            {"open": 1, "type": "never", "announcement": {"zh_cn": {"title": "C", "description": "", "list": []}}}
        ]})");
    // All three blocks are written, because a configuration without "fangzhen" ends the load
    // before any tab is read.
    writeCdn("announcement/40/config.json",
             J{{"online", block}, {"audit", block}, {"fangzhen", block}}.dump());
    writeCdn("announcement/40/array_2020-01-01.json", "[1, 2]");
    // In nlohmann's brace lists a list of name and value pairs becomes an object and other lists
    // become arrays, so the body is an array of the text "x" and one object, whose content is the
    // array ["p", 2].
    writeCdn(
        "announcement/40/ok_2020-01-01.json",
        J{{"date", 5}, {"dateTitle", "Fine"}, {"body", {"x", {{"title", 1}, {"content", {"p", 2}}}}}}.dump());
    writeCdn("announcement/40/undated.json", J{{"date", "x"}}.dump());
    ZqUpdateMgrNew::ClientIdInt = 40;
    mgr->SetCdnRootAddress(server->url("/cdn/"));
    LogCapture log(false);
    ASSERT_TRUE(load());
    // "active" 1.0 is 1; "default_open" true is not.
    EXPECT_TRUE(mgr->CheckIsAnnouncementActive());
    EXPECT_FALSE(mgr->CheckIsDefaultOpen());
    // "soon" cannot be read as a date, so the start stays unset and the load goes on.
    EXPECT_FALSE(mgr->topupStartTime);
    auto info = mgr->GetAnnouncementInfo();
    // The title is a number where a table of languages belongs, and the tips hold a number under
    // the language. Both end as empty text.
    EXPECT_EQ(info->mainTitle, "");
    EXPECT_EQ(info->tips, "");
    // The tab without its description ended the load after the tab before it.
    ASSERT_EQ(info->announcementDataList.size(), 1u);
    const auto& tab = *info->announcementDataList[0];
    EXPECT_EQ(tab.type, "12");
    // Of the seven listed items only ok_2020-01-01 becomes an entry.
    ASSERT_EQ(tab.announcementContentList.size(), 1u);
    const auto& entry = *tab.announcementContentList[0];
    EXPECT_EQ(entry.date, "");
    EXPECT_EQ(entry.dateTitle, "Fine");
    // The text "x" in the body is dropped. The object stays, with its numeric title read as empty
    // and the 2 left out of its lines.
    ASSERT_EQ(entry.announcementSubContentList.size(), 1u);
    EXPECT_EQ(entry.announcementSubContentList[0]->subTitle, "");
    EXPECT_EQ(entry.announcementSubContentList[0]->subContentList, std::vector<std::string>{"p"});
    // Names that would leave the folder are never asked for; an undated file is never due.
    for (const auto& r : server->requests()) {
        EXPECT_EQ(r.path.find(".."), std::string::npos) << r.path;
        EXPECT_EQ(r.path.find("a/b"), std::string::npos) << r.path;
        EXPECT_EQ(r.path.find("undated"), std::string::npos) << r.path;
    }
    // This file is fetched, since its name is in order, but its content is an array and gives no
    // entry.
    EXPECT_EQ(requestsFor("/cdn/announcement/40/array_2020-01-01.json"), 1u);
    EXPECT_TRUE(log.contains("skipped a listed name"));
    EXPECT_TRUE(events.empty()) << "a load that ends on a broken tab sends nothing";
}

TEST_F(BoardTest, ASecondLoadStopsTheFirstAndItsRequest) {
    // Holds the first load inside a tab's file, after its configuration has already arrived.
    server->setRule("/cdn/announcement/27/news_2020-01-01.json", stall());
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_UPDATE_ANNOUNCEMENT_DATA, std::int32_t{1});
    ASSERT_TRUE(runUntil([&] { return requestsFor("/cdn/announcement/27/news_2020-01-01.json") == 1; }));
    for (int i = 0; i < 5; ++i) frame();
    // Keeps hold of the first request, so its end can be checked once the second load has taken
    // over.
    auto first = mgr->webRequest;
    ASSERT_TRUE(first);
    // The second load asks for the same file and would stall as well if the rule stayed.
    server->clearRules();
    ASSERT_TRUE(load(0));
    EXPECT_TRUE(first->isDone());
    EXPECT_EQ(first->request()->error(), "Request aborted");
    EXPECT_EQ(mgr->report().loads, 1) << "the stopped load never ended as a load";
    EXPECT_EQ(mgr->GetAnnouncementInfo()->announcementDataList.size(), 2u);
    // Only the second load reaches its events. It was started with 0, so the request to open that
    // came with the first load is gone too.
    EXPECT_EQ(count(1184), 1u);
    EXPECT_EQ(count(1180), 0u);
}

TEST_F(BoardTest, LocalModeReadsThePackagesFolderOnly) {
    fs::create_directories(dir / "pkg" / "AnnouncementJson");
    // Copying one folder onto an existing one copies its contents, so the files lie directly in
    // AnnouncementJson without a level for the client id.
    fs::copy(dir / "root" / "cdn" / "announcement" / "27", dir / "pkg" / "AnnouncementJson",
             fs::copy_options::recursive);
    // An online load without a root ends at once, so the two tabs found below can only come from
    // the package.
    mgr->SetCdnRootAddress(std::nullopt);
    mgr->InitAnnouncementData(true);
    ASSERT_TRUE(runUntil([&] { return !mgr->loading(); }));
    EXPECT_EQ(mgr->GetAnnouncementInfo()->announcementDataList.size(), 2u);
    EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(BoardTest, AtMostOneWindow) {
    ASSERT_TRUE(load());
    mgr->CreateAnnouncementImmediate(uiRoot);
    // The plain pointer serves to show that the second call leaves the same window in place.
    GameObject* first = mgr->announcementPanel.get();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform().parent(), uiRoot);
    mgr->CreateAnnouncementImmediate(uiRoot);
    EXPECT_EQ(mgr->announcementPanel.get(), first);
    EXPECT_EQ(uiRoot->childCount(), 1u);
    EXPECT_EQ(mgr->report().windows, 1);
    // Without a model for the language: no window, one warning.
    mgr->DestroyAnnouncement();
    // The destroyed window gets a frame to go, so that the next check is about the missing model
    // alone.
    frame();
    mgr->currentLanguageCode = "fr";
    LogCapture log;
    mgr->CreateAnnouncementImmediate(uiRoot);
    EXPECT_FALSE(mgr->announcementPanel);
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    // A package without the window's template: the same.
    mgr->currentLanguageCode = "zh_cn";
    content::Resources::setPackagedFolder((dir / "pkg").string());
    mgr->CreateAnnouncementImmediate(uiRoot);
    EXPECT_FALSE(mgr->announcementPanel);
    // The capture spans both attempts: one warning for the missing model and one for the template.
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.contains("the package has no Prefab/resource__ui_announcement_panel"));
}

TEST_F(BoardTest, ScriptsAskForTheInGameBoard) {
    ASSERT_TRUE(load());
    events.clear();
    const int before = mgr->report().loads;
    mgr->CreateInsideAnnouncement();
    ASSERT_TRUE(runUntil([&] { return mgr->report().loads > before; }));
    // The in-game event comes before the button's, and 1180 is not sent. The flag is cleared
    // afterwards, so later loads are not taken for in-game ones.
    EXPECT_EQ(events, (std::vector<int>{1185, 1184}));
    EXPECT_FALSE(mgr->isCallByInsideCreate);
    // A language change reloads without opening anything.
    events.clear();
    // Opening at login is allowed here, so the missing 1180 comes from the language reload itself.
    ZqStorageTool::SetInt(ZqAnnouncementMgr::kLoginKey, 1);
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_UPDATE_ANNOUNCEMENT_LANGUAGE);
    ASSERT_TRUE(runUntil([&] { return mgr->report().loads > before + 1; }));
    EXPECT_EQ(events, std::vector<int>{1184});
    EXPECT_FALSE(mgr->isUpdateLanguage);
}

// Accepts one separator throughout, either dashes or slashes, with months and days of one digit
// allowed. A time needs at least hours and minutes. Impossible values are refused and not carried
// over: 2021 has no February 29, and hour 24 is out of range.
TEST(AnnouncementDate, ReadsTheBoardsForms) {
    struct Case {
        const char* text;
        const char* day; // nullptr: unreadable
        int hour, minute, second;
    } cases[] = {
        {"2020-03-01", "20200301", 0, 0, 0},
        {"2020/3/1", "20200301", 0, 0, 0},
        {"2020-03-01 10:00", "20200301", 10, 0, 0},
        {"2020-03-01 10:00:05", "20200301", 10, 0, 5},
        {"2020-03-01T23:59:59", "20200301", 23, 59, 59},
        {"2020-02-29", "20200229", 0, 0, 0},
        {"2021-02-29", nullptr, 0, 0, 0},
        {"2020-03-01 24:00", nullptr, 0, 0, 0},
        {"2020-03/01", nullptr, 0, 0, 0},
        {"20200301", nullptr, 0, 0, 0},
        {"soon", nullptr, 0, 0, 0},
        {"2020-03-01 10", nullptr, 0, 0, 0},
        {"", nullptr, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto t = AnnouncementDate::Parse(c.text);
        ASSERT_EQ(t.has_value(), c.day != nullptr) << c.text;
        // An unreadable text has no fields to compare, and reading the empty optional would be
        // undefined.
        if (!t) continue;
        EXPECT_EQ(AnnouncementDate::Day(*t), c.day) << c.text;
        EXPECT_EQ(t->hour, c.hour) << c.text;
        EXPECT_EQ(t->minute, c.minute) << c.text;
        EXPECT_EQ(t->second, c.second) << c.text;
    }
    // ParseDay takes the compact form that Parse refuses. Seven digits are too few, and 20201301
    // has a month 13.
    EXPECT_TRUE(AnnouncementDate::ParseDay("20200301"));
    EXPECT_FALSE(AnnouncementDate::ParseDay("2020031"));
    EXPECT_FALSE(AnnouncementDate::ParseDay("20201301"));
    const auto a = AnnouncementDate::Parse("2020-03-01 00:00:00"),
               b = AnnouncementDate::Parse("2020-02-29 23:59:59");
    // 2020 is a leap year, so February 29 at 23:59:59 and March 1 at midnight are one second
    // apart.
    EXPECT_EQ(AnnouncementDate::CivilSeconds(*a) - AnnouncementDate::CivilSeconds(*b), 1);
    // The count starts at 1970-01-01, so the next day is 24 * 3600 = 86400.
    EXPECT_EQ(AnnouncementDate::CivilSeconds(*AnnouncementDate::Parse("1970-01-02")), 86400);
}

} // namespace
} // namespace zq::announcement_test
