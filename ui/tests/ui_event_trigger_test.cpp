/*
 * Drives an event trigger component by calling its handlers directly and records which listeners
 * hear each event. A click fans out to four differently typed fields in a fixed order, while the
 * other handled events reach one field apiece. The static AddListener is a narrower way in: it
 * finds or adds the trigger on a transform's object but hooks up the callback for press and
 * release alone.
 */
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/event_data.h"
#include "ui/zq_ui_event_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

TEST(ZqUIEventTrigger, AClickCallsObjectThenNoneThenDataThenName) {
    Engine engine;
    auto& go = GameObject::create("cell");
    auto& t = ZqUIEventTrigger::Get(go);
    // Get takes either an object or its transform and must not add a second trigger, or listeners
    // would be split between two components.
    EXPECT_EQ(&ZqUIEventTrigger::Get(go.transform()), &t) << "the trigger that is there";
    std::vector<std::string> got;
    // Listeners are added in roughly the reverse of the expected order, so the result can come
    // only from the order in which the trigger calls its fields. Within one field, the order of
    // adding does count: "none" precedes "none again".
    t.onClickWithName.AddListener([&](const std::string& n) { got.push_back("name:" + n); });
    t.onClick.AddListener([&](PointerEventData& e) { got.push_back("data:" + std::to_string(e.clickCount)); });
    t.onClickWithNone.AddListener([&] { got.push_back("none"); });
    t.onClickWithObject.AddListener([&](GameObject* g) { got.push_back("object:" + g->name()); });
    t.onClickWithNone.AddListener([&] { got.push_back("none again"); }); // a field holds several
    PointerEventData e;
    e.clickCount = 2;
    t.OnPointerClick(e);
    EXPECT_EQ(got, (std::vector<std::string>{"object:cell", "none", "none again", "data:2", "name:cell"}));
}

TEST(ZqUIEventTrigger, EachOtherEventReachesItsOneField) {
    Engine engine;
    auto& t = ZqUIEventTrigger::Get(GameObject::create("item"));
    std::vector<std::string> got;
    // The returned listener copies what, because that parameter ends when note returns, but refers
    // to got, which lives until the test ends.
    auto note = [&](const char* what) { return [&got, what](PointerEventData&) { got.push_back(what); }; };
    t.onDown.AddListener(note("down"));
    t.onEnter.AddListener(note("enter"));
    t.onExit.AddListener(note("exit"));
    t.onUp.AddListener(note("up"));
    t.onBeginDrag.AddListener(note("begin"));
    t.onDrag.AddListener(note("drag"));
    t.onEndDrag.AddListener(note("end"));
    t.onSelect.AddListener([&](BaseEventData&) { got.push_back("select"); });
    t.onUpdateSelect.AddListener([&](BaseEventData&) { got.push_back("update"); });
    PointerEventData p;
    BaseEventData b;
    AxisEventData a;
    t.OnPointerDown(p);
    t.OnPointerEnter(p);
    t.OnPointerExit(p);
    t.OnPointerUp(p);
    t.OnBeginDrag(p);
    t.OnDrag(p);
    t.OnEndDrag(p);
    t.OnSelect(b);
    t.OnUpdateSelected(b);
    // Left to the base, which does nothing: no field hears them.
    t.OnDrop(p);
    t.OnScroll(p);
    t.OnInitializePotentialDrag(p);
    t.OnDeselect(b);
    t.OnMove(a);
    t.OnSubmit(b);
    t.OnCancel(b);
    // Nine handlers have a field and seven do not, so one extra entry here would mean that an
    // unhandled event had leaked into some field.
    EXPECT_EQ(got, (std::vector<std::string>{"down", "enter", "exit", "up", "begin", "drag", "end", "select",
                                             "update"}));
}

TEST(ZqUIEventTrigger, AddListenerTakesOnlyPressAndRelease) {
    Engine engine;
    // The two numbers are the listener counts expected on onDown and onUp after one AddListener
    // call with this type.
    struct Row {
        ZqUIEventType type;
        std::size_t downs, ups;
    };
    const Row rows[] = {{ZqUIEventType::onDown, 1, 0},
                        {ZqUIEventType::onUp, 0, 1},
                        {ZqUIEventType::onClick, 0, 0},
                        {ZqUIEventType::onEnter, 0, 0}};
    for (const Row& r : rows) {
        // A fresh object for each row keeps the counts from adding up across types.
        auto& go = GameObject::create("button");
        ZqUIEventTrigger::AddListener(r.type, [](PointerEventData&) {}, &go.transform());
        auto* t = go.getComponent<ZqUIEventTrigger>();
        ASSERT_TRUE(t) << "the trigger is added whatever the type";
        EXPECT_EQ(t->onDown.GetListenerCount(), r.downs) << static_cast<int>(r.type);
        EXPECT_EQ(t->onUp.GetListenerCount(), r.ups) << static_cast<int>(r.type);
    }
    // Without a callback or a transform nothing happens.
    auto& bare = GameObject::create("bare");
    // The null callback is rejected before the trigger is added, unlike an unsupported type, which
    // still leaves a trigger behind.
    ZqUIEventTrigger::AddListener(ZqUIEventType::onUp, nullptr, &bare.transform());
    EXPECT_FALSE(bare.getComponent<ZqUIEventTrigger>());
    // There is no object to inspect here; the call only has to return.
    ZqUIEventTrigger::AddListener(ZqUIEventType::onUp, [](PointerEventData&) {}, nullptr);
}

} // namespace
} // namespace zq
