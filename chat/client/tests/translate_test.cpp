/*
 * Runs translation requests from end to end against a local chat service. It first checks the URL,
 * signature and JSON body built from the default identity, then sets an identity and a stored
 * user, and sends one text for each of four prepared answers. Each request is followed by engine
 * steps until its callback has run, and the result and log lines are compared. At the end the
 * bodies the service received show which language and ids were really sent.
 */
#include "chat/client/data/chat_log.h"
#include "chat/client/data/setting_info.h"
#include "chat/client/message_translate.h"
#include "core/common/singleton_registry.h"
#include "core/http/zq_http_mgr.h"
#include "chat/client/util/c_util.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "tools/chat_peer/chat_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zq::parlo {
namespace {

TEST(ChatTranslate, SignedRequestAndTheFourKindsOfAnswer) {
    resetSingletons();
    MessageTranslate::Reset();
    SettingInfo::Reset();
    tools::ChatService service({});
    Engine engine;
    auto* mgr = &GameObject::create("main").addComponent<ZqHttpMgr>();
    mgr->client().settings().timeoutSeconds = 30;
    auto port = std::to_string(service.peer().port());
    MessageTranslate::SetBaseUrl("http://127.0.0.1:" + port + "/translate");

    // Before Init: the defaults; the sign as the service checks it.
    auto [url, body] = MessageTranslate::CreateReq("  hi  ", Language::EN, 1234);
    // The signature is nested: MD5 of "666666-1", which is the app id 666666 followed directly by
    // the user id -1, then MD5 of that text followed by the time "1234".
    EXPECT_EQ(url, "http://127.0.0.1:" + port + "/translate?a=666666&t=1234&s=" +
                       CUtil::MD5String(CUtil::MD5String("666666-1") + "1234"));
    EXPECT_EQ(body, R"({"appId":666666,"userId":-1,"tarLang":"en","texts":["hi"],"auto":0})");
    // Text made only of blanks trims to an empty string, which still travels as one entry of
    // texts.
    EXPECT_EQ(MessageTranslate::CreateReq(" \t ", Language::EN, 1).second.find(R"("texts":[""])") !=
                  std::string::npos,
              true);

    MessageTranslate::Init(9, 42, Language::EN);
    UserInfo u;
    u.userId = 42;
    // Init was given English and the stored user says German, so the "de" found in the bodies
    // below proves that the stored record wins.
    u.language = Language::DE;
    SettingInfo::Set(9, u, std::nullopt, std::nullopt);
    ChatLog::SetDebug(true);
    struct Case {
        int status;
        std::string code;
        std::vector<std::string> texts;
        // An empty string means the service answered without a usable translation (a code other
        // than "suc", or no texts); nullopt means the HTTP request itself failed, as with status
        // 500.
        std::optional<std::string> result;
        bool failedLine;
    } cases[] = {
        {200, "suc", {"hallo"}, std::string("hallo"), false},
        {200, "err", {"hallo"}, std::string(""), false},
        {200, "suc", {}, std::string(""), false},
        {500, "suc", {"x"}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the line count free of earlier cases.
        LogCapture log;
        service.SetTranslate(c.status, c.code, c.texts);
        bool done = false;
        std::optional<std::string> got;
        MessageTranslate::Translate("Hello", [&](std::optional<std::string> r) {
            done = true;
            got = r;
        });
        // The limit is in real time, so an answer that never comes fails at the ASSERT below
        // instead of hanging the run.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done && std::chrono::steady_clock::now() < end) {
            engine.step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(done) << c.code;
        EXPECT_EQ(got, c.result) << c.status << " " << c.code;
        std::size_t lines = 0;
        // rfind with start 0 can match only at the beginning, so this adds 1 for each entry with
        // that prefix.
        for (const auto& e : log.entries()) lines += e.text.rfind("Parlo translate failed: ", 0) == 0;
        EXPECT_EQ(lines, c.failedLine ? 1u : 0u);
    }
    ChatLog::SetDebug(false);
    // The target is the user's language at the time of the request.
    auto bodies = service.TranslateBodies();
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_NE(bodies[0].find(R"("tarLang":"de")"), std::string::npos);
    EXPECT_NE(bodies[0].find(R"("appId":9,"userId":42)"), std::string::npos);
    MessageTranslate::Reset();
    resetSingletons();
}

} // namespace
} // namespace zq::parlo
