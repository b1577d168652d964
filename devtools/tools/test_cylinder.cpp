/*
 * Start works out the local position of every slot around the drum, makes the few items by copying
 * the template and puts them in the first slots. Update turns the drum and, when the front item
 * has passed rangeZ, moves it to the slot after endIndex. The list stays in slot order, with the
 * item to move next at its front.
 */
#include "devtools/tools/test_cylinder.h"

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zq {

void TestCylinder::start() {
    // Whole degrees: 30 slots give 12 each, while 7 give 51 and leave 54 between the last slot and
    // the first.
    unitAngle = clipCount > 0 ? 360 / clipCount : 0;
    center = transform().position();
    Transform* tpl = transform().find(kTemplateName);
    // More items than slots would stack on each other, and without slots
    // or a template there is nothing to place.
    const int items = tpl ? std::clamp(cachedItemCount, 0, std::max(clipCount, 0)) : 0;
    if (items != cachedItemCount)
        EngineLog::instance().warning("TestCylinder: " + std::to_string(items) + " of " +
                                      std::to_string(cachedItemCount) + " items (" + std::to_string(clipCount) +
                                      " slots, " + (tpl ? "a" : "no") + " \"Template\" child)");
    endIndex = items - 1;
    if (items == 0) return;
    GameObject& t = tpl->gameObject();
    listLocalPos.clear();
    for (int s = 0; s < clipCount; ++s) {
        const float theta = static_cast<float>(s * unitAngle) * std::numbers::pi_v<float> / 180;
        t.transform().setParent(&transform());
        // Set in world space and read back in local space below, so that the stored positions stay
        // valid while the drum turns.
        t.transform().setPosition({0, center.y + radius * std::cos(theta), center.z + radius * std::sin(theta)});
        t.transform().setLocalEulerAngles({static_cast<float>(s * unitAngle), 0, 0});
        listLocalPos.push_back(t.transform().localPosition());
    }
    listCachedItem.clear();
    listCachedItem.emplace_back(t);
    for (int i = 1; i < items; ++i) listCachedItem.emplace_back(instantiate(t, &transform()));
    for (int i = 0; i < items; ++i) place(*listCachedItem[static_cast<std::size_t>(i)], i);
}

void TestCylinder::place(GameObject& item, int slot) {
    item.transform().setLocalPosition(listLocalPos[static_cast<std::size_t>(slot)]);
    item.transform().setLocalEulerAngles({static_cast<float>(slot * unitAngle), 0, 0});
}

void TestCylinder::update() {
    tempVec.x -= AngleSpeed;
    transform().setLocalEulerAngles(tempVec);
    if (listCachedItem.empty()) return;
    GameObject* first = listCachedItem.front().get();
    if (!first || first->transform().position().z >= rangeZ) return;
    // Slot 29 of 30 is followed by slot 0.
    endIndex = clipCount > 0 ? (endIndex + 1) % clipCount : endIndex + 1;
    place(*first, endIndex);
    // The moved item goes to the back, so the next one due is at the front.
    std::rotate(listCachedItem.begin(), listCachedItem.begin() + 1, listCachedItem.end());
}

void TestCylinder::remapReferences(const ObjectRemap& copies) {
    for (auto& item : listCachedItem) copies.apply(item);
}

} // namespace zq
