// A rebuild keeps the mesh it has while nothing it is made from changed;
// each change below must still come out as a mesh built from empty.
#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/mesh_modifier.h"
#include "platform/ui/text.h"
#include "platform/ui/tests/ui_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace zq {
namespace {

using namespace uitest;

bool sameMesh(const UIMesh& a, const UIMesh& b) {
    return a.vertices.size() == b.vertices.size() && a.indices == b.indices &&
           (a.vertices.empty() ||
            std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(UIVertex)) == 0);
}

// One graphic rebuilt before and after the change, beside one made with the
// change and built once: both meshes must be the same, and differ from the
// mesh before the change (else the case shows nothing).
template <class G>
void expectChangesFollowed(const char* name, const std::function<void(G&)>& setup,
                           const std::function<void(G&, RectTransform&)>& change) {
    Engine engine;
    RectTransform& root = canvasRoot("Root");
    RectTransform& keptRect = node("kept", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 60});
    RectTransform& freshRect = node("fresh", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 60});
    G& kept = keptRect.gameObject().addComponent<G>();
    G& fresh = freshRect.gameObject().addComponent<G>();
    setup(kept);
    setup(fresh);
    kept.Rebuild();
    kept.Rebuild(); // now from what it kept
    const UIMesh before = kept.mesh();
    change(kept, keptRect);
    change(fresh, freshRect);
    kept.Rebuild();
    fresh.Rebuild();
    EXPECT_TRUE(sameMesh(kept.mesh(), fresh.mesh())) << name;
    EXPECT_FALSE(sameMesh(kept.mesh(), before)) << name;
}

TEST(UiKeptMeshes, ATextFollowsEveryFieldItIsDrawnFrom) {
    struct Case {
        const char* name;
        std::function<void(Text&, RectTransform&)> change;
    };
    const Case cases[] = {
        {"text", [](Text& t, RectTransform&) { t.text = "Item 0002"; }},
        {"colour", [](Text& t, RectTransform&) { t.color = {1, 0, 0, 1}; }},
        {"font size", [](Text& t, RectTransform&) { t.fontSize = 26; }},
        {"line spacing", [](Text& t, RectTransform&) { t.lineSpacing = 2; }},
        {"alignment", [](Text& t, RectTransform&) { t.alignment = TextAnchor::MiddleCenter; }},
        {"rich text off", [](Text& t, RectTransform&) { t.supportRichText = false; }},
        {"overflow", [](Text& t, RectTransform&) { t.horizontalOverflow = HorizontalWrapMode::Overflow; }},
        {"truncation", [](Text& t, RectTransform&) { t.verticalOverflow = VerticalWrapMode::Overflow; }},
        {"best fit", [](Text& t, RectTransform&) { t.resizeTextForBestFit = true; }},
        {"best fit's sizes",
         [](Text& t, RectTransform&) {
             t.resizeTextForBestFit = true;
             t.resizeTextMaxSize = 12;
         }},
        {"rectangle", [](Text&, RectTransform& rt) { rt.setSizeDelta({120, 200}); }},
        {"pivot", [](Text&, RectTransform& rt) { rt.setPivot({0, 0}); }},
        {"a modifier added",
         [](Text& t, RectTransform&) { t.gameObject().addComponent<VerticalGradient>().bottom = {0, 0, 0, 1}; }},
    };
    for (const Case& c : cases)
        expectChangesFollowed<Text>(
            c.name,
            [](Text& t) {
                t.text = "Item <b>0001</b> and a line long enough to wrap, then wrap again and again, past the bottom";
                t.fontSize = 20; // more lines than the rectangle holds
            },
            c.change);
}

TEST(UiKeptMeshes, AnImageFollowsEveryFieldItIsDrawnFrom) {
    struct Case {
        const char* name;
        std::function<void(Image&, RectTransform&)> change;
    };
    const Case cases[] = {
        {"colour", [](Image& i, RectTransform&) { i.color = {0, 1, 0, 0.5f}; }},
        {"filled", [](Image& i, RectTransform&) { i.type = ImageType::Filled, i.fillAmount = 0.5f; }},
        {"rectangle", [](Image&, RectTransform& rt) { rt.setSizeDelta({10, 10}); }},
    };
    for (const Case& c : cases) expectChangesFollowed<Image>(c.name, [](Image&) {}, c.change);
    const auto filled = [](Image& i) {
        i.type = ImageType::Filled;
        i.fillAmount = 0.5f;
    };
    const Case fills[] = {
        {"fill amount", [](Image& i, RectTransform&) { i.fillAmount = 0.25f; }},
        {"fill origin", [](Image& i, RectTransform&) { i.fillOrigin = 1; }},
        {"fill method", [](Image& i, RectTransform&) { i.fillMethod = FillMethod::Vertical; }},
    };
    for (const Case& c : fills) expectChangesFollowed<Image>(c.name, filled, c.change);
}

// A modifier that goes leaves the mesh as the graphic alone builds it, and
// one that stays is applied at every rebuild.
TEST(UiKeptMeshes, AModifierIsAppliedWhileItIsThereAndItsMeshGoesWithIt) {
    Engine engine;
    RectTransform& root = canvasRoot("Root");
    RectTransform& rt = node("Label", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 60});
    Text& t = rt.gameObject().addComponent<Text>();
    t.text = "Gold";
    t.Rebuild();
    const UIMesh plain = t.mesh();
    auto& grad = rt.gameObject().addComponent<VerticalGradient>();
    grad.bottom = {0, 0, 0, 1};
    t.Rebuild();
    const UIMesh shaded = t.mesh();
    EXPECT_FALSE(sameMesh(plain, shaded));
    grad.bottom = {1, 0, 0, 1};
    t.Rebuild();
    EXPECT_FALSE(sameMesh(t.mesh(), shaded)) << "the modifier's own change";
    destroyImmediate(grad);
    t.Rebuild();
    EXPECT_TRUE(sameMesh(t.mesh(), plain));
}

// A text drawn from more than its fields builds its mesh at every rebuild.
TEST(UiKeptMeshes, ADerivedTextBuildsAtEveryRebuild) {
    struct Numbered : Text {
        int builds = 0;
        void OnPopulateMesh(VertexHelper& vh) override {
            ++builds;
            Text::OnPopulateMesh(vh);
        }
    };
    Engine engine;
    RectTransform& root = canvasRoot("Root");
    auto& t = node("Label", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 60})
                  .gameObject()
                  .addComponent<Numbered>();
    t.text = "Gold";
    t.Rebuild();
    t.Rebuild();
    EXPECT_EQ(t.builds, 2);
}

} // namespace
} // namespace zq
