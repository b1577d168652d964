/*
 * Reads the template entries of the map, campaign and scenery components into their fields.
 * Readers that need just numbers, flags, vectors or curves finish on the spot; those that name
 * nodes or assets also take TemplateLinks, whose callbacks fill the remaining fields later. Those
 * callbacks hold a Ref to the component and check it before writing, since the component may be
 * gone by then. registerSceneryContent ties each reader to its component name, which has to match
 * the name used in the templates.
 */
#include "world/scene/scenery_component_readers.h"

#include "platform/content/template_fields.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"
#include "world/scene/bird_fly.h"
#include "world/scene/building_repair_ctrl.h"
#include "world/scene/buildingrepair.h"
#include "world/scene/guildwar_terrain_lod.h"
#include "world/scene/move_ping_pang.h"
#include "world/scene/sensor_ctrl.h"
#include "world/scene/water_ctrl.h"
#include "world/scene/wind_controller.h"
#include "world/scene/zq_campaign_anim_trigger.h"
#include "world/scene/zq_campaign_ground_roll_behaviour.h"
#include "world/scene/zq_manor_camera_ctrl.h"
#include "world/scene/zq_map_input_controller.h"
#include "world/scene/zq_obj_mouse_event.h"
#include "world/scene/zq_test001.h"

#include <stdexcept>
#include <string>

namespace zq {

using nlohmann::json;
using namespace content::fields;

namespace {

// A curve as the media readers take one: keys [time, value] or [time, value, inTangent, outTangent].
void readCurve(const json& e, const char* key, AnimationCurve& out) {
    auto* c = field(e, key);
    if (!c) return;
    try {
        // FromJson parses text, so the JSON value already parsed is written out again for it. Its
        // invalid_argument is turned into Bad with the key in front, so that a faulty curve is
        // reported like other faulty fields and names its place.
        out = AnimationCurve::FromJson(c->dump());
    } catch (const std::invalid_argument& bad) {
        throw Bad(std::string(key) + ": " + bad.what());
    }
}

void manorCamera(GameObject& go, const json& e) {
    auto& m = ensure<ZqManorCameraCtrl>(go);
    readFloat(e, "cameraFocusOnTime", m.cameraFocusOnTime);
    readFloat(e, "cameraHoverTime", m.cameraHoverTime);
    readFloat(e, "cameraFocusOffTime", m.cameraFocusOffTime);
    readFloat(e, "buildingNameShowTime", m.buildingNameShowTime);
    readFloat(e, "cameraFocusOnSpeed", m.cameraFocusOnSpeed);
    readCurve(e, "animationCurve", m.animationCurve);
}

using content::TemplateLinks;

void groundRoll(GameObject& go, const json& e) {
    auto& g = ensure<ZqCampaignGroundRollBehaviour>(go);
    readInt(e, "angle", g.angle);
    readFloat(e, "speed", g.speed);
    readBool(e, "isRotate", g.isRotate);
    readInt(e, "showGroundsCount", g.showGroundsCount);
    // The check comes after the read, so it sees the value the component will really use; 0 is
    // accepted.
    if (g.showGroundsCount < 0) throw Bad("showGroundsCount is below 0");
}

void animTrigger(GameObject& go, const json& e, TemplateLinks& links) {
    auto& t = ensure<ZqCampaignAnimTrigger>(go);
    readVector3(e, "judgePos", t.judgePos);
    readRef(e, "judgePoint", t.judgePoint, links, "transform");
    readRef(e, "animator", t.animator, links, "Animator");
    readString(e, "triggerAnimName", t.triggerAnimName);
    readRef(e, "triggerFx", t.triggerFx, links, "transform");
    readFloat(e, "maxCheckDistance", t.maxCheckDistance);
}

void terrainLod(GameObject& go, const json& e, TemplateLinks& links) {
    auto& t = ensure<GuildwarTerrainLod>(go);
    readRef(e, "mainCamera", t.mainCamera, links, "Camera");
    if (auto* v = field(e, "terrainLod0")) {
        if (!v->is_array()) throw Bad("terrainLod0 is not a list of node paths");
        // The list gets its full size before a path is handed to links, because the callbacks
        // write by index. Growing it in the loop instead would leave an early callback without its
        // element.
        t.terrainLod0.assign(v->size(), {});
        Ref<GuildwarTerrainLod> target(t);
        for (std::size_t i = 0; i < v->size(); ++i) {
            if (!(*v)[i].is_string()) throw Bad("terrainLod0 is not a list of node paths");
            // The callback carries the index i, so the nodes keep the order of the template's list
            // in whatever order the links are resolved. For the paths [a, b], b lands in
            // terrainLod0[1] even if it is found first.
            links.node("terrainLod0", (*v)[i].get<std::string>(), [target, i](GameObject& node) {
                if (GuildwarTerrainLod* lod = target.get()) lod->terrainLod0[i] = Ref<GameObject>(node);
            });
        }
    }
    readRef(e, "terrainLod1", t.terrainLod1, links, "MeshRenderer");
    readFloat(e, "fadeDistance", t.fadeDistance);
    readFloat(e, "fadeWidth", t.fadeWidth);
    readEnum(e, "mode", t.mode,
             {{"None", GuildwarTerrainLod::MoveMode::None},
              {"Static", GuildwarTerrainLod::MoveMode::Static},
              {"Animation", GuildwarTerrainLod::MoveMode::Animation}});
    readFloat(e, "animSpeed", t.animSpeed);
}

void sensor(GameObject& go, const json& e) {
    auto& s = ensure<SensorCtrl>(go);
    readFloat(e, "accx", s.accx);
    readFloat(e, "accy", s.accy);
    readFloat(e, "speed", s.speed);
    readBool(e, "reverseEffect", s.reverseEffect);
    readFloat(e, "maxPosX", s.maxPosX);
    readBool(e, "openAcc", s.openAcc);
}

void wind(GameObject& go, const json& e, TemplateLinks& links) {
    auto& w = ensure<WindController>(go);
    Ref<WindController> target(w);
    // The texture may arrive after this reader has returned, so the callback takes a Ref by value
    // and not the local reference w. If the component no longer exists, the texture is dropped.
    readAsset(e, "NoiseTexture", AssetKind::Texture, links, [target](std::shared_ptr<Asset> a) {
        auto t = std::dynamic_pointer_cast<Texture>(a);
        // A null asset passes and clears the field; an asset that is there but is no Texture is an
        // error in the template.
        if (a && !t) throw Bad("NoiseTexture is not a texture");
        if (WindController* c = target.get()) c->NoiseTexture = std::move(t);
    });
    readBool(e, "Wind", w.Wind);
    readFloat(e, "WindStrenght", w.WindStrenght);
    readFloat(e, "WindSpeed", w.WindSpeed);
    readFloat(e, "WindTurbulence", w.WindTurbulence);
}

void bird(GameObject& go, const json& e) {
    auto& b = ensure<BirdFly>(go);
    readFloat(e, "height", b.height);
    readFloat(e, "length", b.length);
    readFloat(e, "FlyDistance", b.FlyDistance);
    readFloat(e, "Speed", b.Speed);
    readFloat(e, "TimeRemaining", b.TimeRemaining);
    readFloat(e, "WaitTimeFlyBack", b.WaitTimeFlyBack);
}

void building(GameObject& go, const json& e) {
    auto& b = ensure<Buildingrepair>(go);
    readFloat(e, "radius", b.radius);
    readVector3(e, "xuanzhuan", b.xuanzhuan);
    readFloat(e, "zongshijian", b.zongshijian);
}

void repairCtrl(GameObject& go, const json& e, TemplateLinks& links) {
    auto& c = ensure<BuildingRepairCtrl>(go);
    readRef(e, "jianzao", c.jianzao, links, "node");
    readRef(e, "fxa", c.fxa, links, "node");
    readRef(e, "fxb", c.fxb, links, "node");
    readFloat(e, "fxTimeCtr", c.fxTimeCtr);
}

// A rotation as Euler angles in degrees [x, y, z].
void readEuler(const json& e, const char* key, Quaternion& out) {
    Vector3 deg;
    // Asked before reading, because deg would otherwise stay at zero for a missing key and
    // overwrite out with the rotation for zero angles. This way the caller's default survives.
    if (!field(e, key)) return;
    readVector3(e, key, deg);
    out = Quaternion::euler(deg);
}

// Neither timer nor flag is read from the template, so a new component starts with timer 1 and
// flag false, at B. With the default speed and a 0.02 s step the first update brings the timer to
// 1.12 and sets flag; the swing towards A begins with the second.
void pingPong(GameObject& go, const json& e) {
    auto& m = ensure<Move_PingPang>(go);
    readFloat(e, "speed", m.speed);
    readVector3(e, "positionA", m.positionA);
    readVector3(e, "positionB", m.positionB);
    readEuler(e, "rotationA", m.rotationA);
    readEuler(e, "rotationB", m.rotationB);
}

void water(GameObject& go, const json& e, TemplateLinks& links) {
    auto& w = ensure<WaterCtrl>(go);
    Ref<WaterCtrl> target(w);
    // The asset kind asked for is RenderTexture, and the cast in the callback checks it again: a
    // plain texture throws, while null leaves the component without a target.
    readAsset(e, "RenderTarget", AssetKind::RenderTexture, links, [target](std::shared_ptr<Asset> a) {
        auto t = std::dynamic_pointer_cast<RenderTexture>(a);
        if (a && !t) throw Bad("RenderTarget is not a render texture");
        if (WaterCtrl* c = target.get()) c->RenderTarget = std::move(t);
    });
}

} // namespace

void registerSceneryContent(content::TemplateComponentReaders& readers) {
    // This component takes nothing from its entry, so the reader just makes sure that it is on the
    // object and ignores the JSON. ZqObjMouseEvent and ZqTest001 are handled in the same way.
    readers.add("ZqMapInputController",
                [](GameObject& go, const json&) { ensure<ZqMapInputController>(go); });
    readers.add("ZqObjMouseEvent", [](GameObject& go, const json&) { ensure<ZqObjMouseEvent>(go); });
    readers.add("ZqManorCameraCtrl", manorCamera);
    readers.add("ZqCampaignGroundRollBehaviour", groundRoll);
    readers.add("ZqCampaignAnimTrigger", content::TemplateComponentReaders::LinkingReader(animTrigger));
    readers.add("GuildwarTerrainLod", content::TemplateComponentReaders::LinkingReader(terrainLod));
    readers.add("SensorCtrl", sensor);
    readers.add("WindController", content::TemplateComponentReaders::LinkingReader(wind));
    readers.add("BirdFly", bird);
    readers.add("Buildingrepair", building);
    readers.add("BuildingRepairCtrl", content::TemplateComponentReaders::LinkingReader(repairCtrl));
    readers.add("Move_PingPang", pingPong);
    readers.add("WaterCtrl", content::TemplateComponentReaders::LinkingReader(water));
    readers.add("ZqTest001", [](GameObject& go, const json&) { ensure<ZqTest001>(go); });
}

} // namespace zq
