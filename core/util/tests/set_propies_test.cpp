/*
 * Runs JSON entries through the registered reader and checks the component on an object
 * instantiated from the template, not on the template itself. Accepted rows list the expected
 * values; rejected rows must return false and leave an error text.
 */
#include "core/util/set_propies.h"
#include "core/util/set_propies_reader.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zq {
namespace {

TEST(SetPropies, TemplatesCarryTheThreeValues) {
    Engine engine;
    content::TemplateComponentReaders readers;
    SetPropiesReader::registerInto(readers);
    struct Row {
        const char* entry;
        bool ok;
        Color color;
        float speed, effSpeed;
    } rows[] = {
        {R"({"type": "SetPropies"})", true, {1, 1, 1, 1}, 1, 1},
        {R"({"type": "SetPropies", "m_color": [0.5, 0.25, 0, 0.75], "m_speed": 2, "m_EffSpeed": 0.5})", true,
         {0.5f, 0.25f, 0, 0.75f}, 2, 0.5f},
        {R"({"type": "SetPropies", "m_color": [0, 0, 1]})", true, {0, 0, 1, 1}, 1, 1},
        {R"({"type": "SetPropies", "m_color": [0, 1]})", false, {}, 0, 0},
        {R"({"type": "SetPropies", "m_speed": "fast"})", false, {}, 0, 0},
        {R"({"type": "SetPropies", "m_EffSpeed": null})", false, {}, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.entry);
        // Each row needs a fresh template: the reader reuses an existing component and skips
        // absent keys, so values from the row before would otherwise show up where defaults are
        // expected.
        auto tmpl = GameObject::createTemplate("Fx");
        std::string error;
        content::TemplateLinks links;
        EXPECT_EQ(readers.read(*tmpl, nlohmann::json::parse(r.entry), links, error), r.ok) << error;
        // The color and speeds of a rejected row are fillers and are not compared.
        if (!r.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        // The values travel with every copy of the template.
        GameObject& copy = instantiate(*tmpl);
        auto* p = copy.getComponent<SetPropies>();
        // A missing component ends the whole test here, before p is dereferenced below.
        ASSERT_TRUE(p);
        EXPECT_EQ(p->m_color, r.color);
        EXPECT_FLOAT_EQ(p->m_speed, r.speed);
        EXPECT_FLOAT_EQ(p->m_EffSpeed, r.effSpeed);
    }
}

} // namespace
} // namespace zq
