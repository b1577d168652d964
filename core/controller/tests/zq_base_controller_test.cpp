/*
 * Pins down the order in which the base controller calls its steps over a whole life, and what its
 * helper operations do. Probe overrides the steps to write their names into a log, and the fixture
 * builds each Probe from a template so that its settings exist before creation. The tests then
 * drive the engine or the component and compare the log after each phase, clearing it in between.
 */
#include "core/controller/zq_base_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zq {
namespace {

using Log = std::vector<std::string>;

// Notes every step the base calls, in order.
class Probe : public ZqBaseController {
public:
    const char* typeName() const override { return "Probe"; }
    void DoEnable() override { note("DoEnable"); }
    void DoDisable() override { note("DoDisable"); }
    void PreInit() override { note("PreInit"); }
    void PostInit() override { note("PostInit"); }
    void DoDestroy() override { note("DoDestroy"); }
    void RegisterEvent() override { note("RegisterEvent"); }
    void UnregisterEvent() override { note("UnregisterEvent"); }
    void DoSleepUI() override { note("DoSleepUI"); }
    void DoAwakeUI() override { note("DoAwakeUI"); }
    void SetParam(const Value& v) override { note("SetParam " + v.toString()); }
    void PreDestroy() override { note("PreDestroy"); }

    // Shared, so a test can still read it once the component is gone, and so an instance writes to
    // the log its template was given.
    std::shared_ptr<Log> log = std::make_shared<Log>();

private:
    void note(std::string s) { log->push_back(std::move(s)); }
};

class Controllers : public ::testing::Test {
protected:
    // A controller made from a template, as the scenes carry them, so that the
    // flag is set before its creation steps.
    Probe& make(bool unregisterWhenDisable, std::shared_ptr<Log> log) {
        auto tpl = GameObject::createTemplate("Controller");
        Probe& p = tpl->addComponent<Probe>();
        p.UnregisterEventWhenDisable = unregisterWhenDisable;
        p.log = std::move(log);
        templates.push_back(tpl);
        return *instantiate(*tpl).getComponent<Probe>();
    }
    Engine engine;
    // Declared after engine, so the templates are released before the engine is torn down.
    std::vector<std::shared_ptr<GameObject>> templates;
};

TEST_F(Controllers, HookOrderWithAndWithoutUnregisteringOnDisable) {
    struct Case {
        bool unregisterWhenDisable;
        Log create, start, disable, enable, destroyDisabled;
    };
    const Case cases[] = {
        {false,
         {"PreInit", "RegisterEvent", "DoEnable"},
         {"PostInit"},
         {"DoDisable"},
         {"DoEnable"},
         {"UnregisterEvent", "DoDestroy"}},
        {true,
         {"PreInit", "RegisterEvent", "DoEnable"},
         {"PostInit"},
         {"UnregisterEvent", "DoDisable"},
         {"RegisterEvent", "DoEnable"},
         // Unregistered again although it already was.
         {"UnregisterEvent", "DoDestroy"}},
    };
    // Walks one controller per case through create, start, disable, enable and destroy; each case
    // has a log of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unregisterWhenDisable);
        auto log = std::make_shared<Log>();
        Probe& p = make(c.unregisterWhenDisable, log);
        Ref<Probe> ref(p);
        EXPECT_EQ(*log, c.create);
        EXPECT_TRUE(p.hasRegistered());
        EXPECT_FALSE(p.hasInit());

        log->clear();
        engine.step(0.1);
        // A second step shows that PostInit does not run again on a later frame.
        engine.step(0.1);
        EXPECT_EQ(*log, c.start);
        EXPECT_TRUE(p.hasInit());
        // A direct call returns early because hasInit_ is already set.
        p.start();
        EXPECT_EQ(*log, c.start) << "PostInit runs once";

        log->clear();
        p.setEnabled(false);
        EXPECT_EQ(*log, c.disable);
        // Only with the flag does disabling unregister, so hasRegistered is the opposite of the
        // flag here.
        EXPECT_EQ(p.hasRegistered(), !c.unregisterWhenDisable);
        log->clear();
        p.setEnabled(true);
        EXPECT_EQ(*log, c.enable);
        EXPECT_TRUE(p.hasRegistered());

        // Disabled before the destroy, so that the expected log holds the destroy steps and no
        // disable steps.
        p.setEnabled(false);
        log->clear();
        // p dangles after this line; only the shared log and ref may be used.
        destroyImmediate(p.gameObject());
        EXPECT_EQ(*log, c.destroyDisabled);
        EXPECT_FALSE(ref);
    }
}

TEST_F(Controllers, UiFxChildAndTheOtherOperations) {
    auto log = std::make_shared<Log>();
    Probe& p = make(false, log);
    log->clear();
    Transform& fx = p.transUiFx();
    EXPECT_EQ(fx.gameObject().name(), "UI_FX");
    EXPECT_EQ(fx.parent(), &p.transform());
    EXPECT_EQ(&p.transUiFx(), &fx) << "made once";
    // Watches the child without relying on the controller, which is destroyed further down.
    Ref<GameObject> fxObject(fx.gameObject());

    p.SleepUI();
    p.AwakeUI();
    p.SetParam(Value("x"));
    p.PreDestroy();
    // The log was cleared before transUiFx, so this also shows that making the child calls no
    // step.
    EXPECT_EQ(*log, (Log{"DoSleepUI", "DoAwakeUI", "SetParam x", "PreDestroy"}));

    // A copy finds the copied "UI_FX" instead of making a second one.
    GameObject& copy = instantiate(p.gameObject());
    Probe& q = *copy.getComponent<Probe>();
    EXPECT_EQ(q.transUiFx().parent(), &q.transform());
    // The copy starts with no cached transform and looks the child up by name; a count of 1 proves
    // that none was added.
    EXPECT_EQ(q.transform().childCount(), 1u);

    // Destroying the controller alone takes its "UI_FX" with it.
    GameObject& object = p.gameObject();
    destroyImmediate(p);
    // onDestroy asks for the child's destruction through destroy, so the check waits for an engine
    // step.
    engine.step(0.1);
    EXPECT_FALSE(fxObject) << "destroyed with the controller";
    EXPECT_FALSE(object.destroyed());
}

TEST_F(Controllers, DestroyGameObjectTakesOnlyLiveEngineObjects) {
    GameObject& g = GameObject::create("target");
    Ref<GameObject> ref(g);
    // Null returns at once, and neither a number nor a string is an object: the text "target" must
    // not select the object of that name.
    for (const Value& v : {Value(), Value(3), Value("target")}) ZqBaseController::DestroyGameObject(v);
    engine.step(0.1);
    EXPECT_TRUE(ref);
    ZqBaseController::DestroyGameObject(Value(g.shared_from_this()));
    engine.step(0.1);
    EXPECT_FALSE(ref);
    ZqBaseController::DestroyGameObject(Value(ObjectWeak())); // a gone object: nothing
}

} // namespace
} // namespace zq
