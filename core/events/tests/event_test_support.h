#pragma once
#include "core/common/singleton_registry.h"
#include "core/events/zq_event_mgr.h"
#include "platform/base/main_thread.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zq::test {

inline std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

inline std::string describe(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Nil:
        return "nil";
    case Value::Kind::Integer:
    case Value::Kind::Float:
    case Value::Kind::Double:
        return std::string(kindName(v.kind())) + " " + num(v.asNumber());
    default:
        return std::string(kindName(v.kind())) + " " + v.toString();
    }
}

// Handlers of every kind that write what reached them, in order.
struct Recorder {
    std::vector<std::string> calls;

    EventNoneHandler none(std::string tag = "none") {
        return EventNoneHandler::from([this, tag] { calls.push_back(tag); });
    }
    EventIntHandler integer(std::string tag = "int") {
        return EventIntHandler::from(
            [this, tag](std::int32_t v) { calls.push_back(tag + " " + std::to_string(v)); });
    }
    EventFloatHandler real(std::string tag = "float") {
        return EventFloatHandler::from([this, tag](float v) { calls.push_back(tag + " " + num(v)); });
    }
    EventObjectHandler object(std::string tag = "object") {
        return EventObjectHandler::from(
            [this, tag](const Value& v) { calls.push_back(tag + " " + describe(v)); });
    }
    // A C++ stand-in for a handler the Lua layer makes from a Lua function.
    EventLuaHandler lua(std::string tag = "lua") {
        return EventLuaHandler::from(
            [this, tag](const Value& v) { calls.push_back(tag + " " + describe(v)); });
    }

    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

// Every test starts on a fresh bus, run by the test's thread as the main
// thread, as an engine would bind it.
class BusTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThread::bindCurrent();
        resetSingletons();
    }
    void TearDown() override {
        resetSingletons();
        MainThread::unbind();
    }
    ZqEventMgr& bus() { return ZqEventMgr::Instance(); }

    Recorder rec;
};

using Calls = std::vector<std::string>;

} // namespace zq::test
