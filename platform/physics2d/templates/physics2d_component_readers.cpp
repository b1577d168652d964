/*
 * Fills the 2D physics components from template entries and registers the decoder for physics
 * materials. Each reader obtains its component, reads the fields the entry has and throws Bad on a
 * wrong shape or a refused value. Rigidbody and collider values pass through the components'
 * setters, while joint fields are written directly. Materials and connected bodies are references,
 * handed to TemplateLinks instead of being looked up on the spot.
 */
#include "platform/physics2d/templates/physics2d_component_readers.h"

#include "platform/content/template_fields.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/hinge_joint_2d.h"
#include "platform/physics2d/physics_material_2d.h"
#include "platform/physics2d/rigidbody_2d.h"

#include <string>
#include <vector>

namespace zq {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

// Both bounds are inclusive and are checked before any point is read. The key goes into each
// message, so the error names the field at fault.
std::vector<Vector2> points(const json& v, const char* key, std::size_t least, std::size_t most) {
    if (!v.is_array() || v.size() < least || v.size() > most)
        throw Bad(std::string(key) + " is not a list of " + std::to_string(least) + " to " + std::to_string(most) +
                  " points");
    std::vector<Vector2> out;
    for (const json& p : v) {
        if (!p.is_array() || p.size() != 2) throw Bad(std::string(key) + " holds a point that is not [x, y]");
        out.push_back({number(p[0], key), number(p[1], key)});
    }
    return out;
}

// Constraints: a list of names, or the bits as a number.
std::uint32_t constraints(const json& v) {
    // The number form takes 0 to 7: 5 is 1 + 4, freezing x and rotation, while 8 and -1 are
    // refused. A number written as 5.0 is not an integer to the JSON library, so it falls through
    // to the list check and is refused there.
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        if (n < 0 || n > kFreezeAll) throw Bad("constraints is not a set of freezes");
        return static_cast<std::uint32_t>(n);
    }
    if (!v.is_array()) throw Bad("constraints is not a list of freezes");
    // Names are joined with OR, so repeated or overlapping ones do no harm: FreezePositionX with
    // FreezePosition gives 1 | 3 = 3. An empty list gives 0, no freezes.
    std::uint32_t out = 0;
    for (const json& name : v) {
        if (name == "FreezePositionX")
            out |= kFreezePositionX;
        else if (name == "FreezePositionY")
            out |= kFreezePositionY;
        else if (name == "FreezeRotation")
            out |= kFreezeRotation;
        else if (name == "FreezePosition")
            out |= kFreezePosition;
        else if (name == "FreezeAll")
            out |= kFreezeAll;
        else
            throw Bad("constraints has no freeze " + name.dump());
    }
    return out;
}

// A material by content address (null for none), taken once the tree is whole.
template <class Holder>
void readMaterial(const json& e, Holder& holder, TemplateLinks& links) {
    // The callback keeps a reference to the holder, so the component must still be at the same
    // address when the links are resolved.
    readAsset(e, "sharedMaterial", PhysicsMaterial2D::Kind(), links, [&holder](std::shared_ptr<Asset> a) {
        auto m = std::dynamic_pointer_cast<PhysicsMaterial2D>(a);
        // A failed cast and a null asset both leave m null. Testing a as well tells them apart:
        // null clears the material, an asset of another class is an error.
        if (a && !m) throw Bad("sharedMaterial is not a PhysicsMaterial2D");
        holder.setSharedMaterial(std::move(m));
    });
}

// A value the component keeps behind a getter and a setter (which tells the
// world of the change), read in the field's shape; `check` refuses values.
template <class C, class V, class G, class S>
void readProperty(const json& e, const char* key, C& c, G get, S set, bool (*check)(V) = nullptr,
                  const char* refusal = nullptr) {
    // Leaving before the setter matters, since a setter can have effects even with an unchanged
    // value: setMass, for one, marks the mass for applying again.
    if (!field(e, key)) return;
    V v = (c.*get)();
    // V chooses the reader, and a type other than float or bool is read as a Vector2. Callers
    // spell V out because it cannot be deduced from a lambda passed as the check.
    if constexpr (std::is_same_v<V, float>)
        readFloat(e, key, v);
    else if constexpr (std::is_same_v<V, bool>)
        readBool(e, key, v);
    else
        readVector2(e, key, v);
    // The check runs before the setter, so a refused value never reaches the component. Key and
    // refusal make up the message: "radius" and "is below 0" give "radius is below 0".
    if (check && !check(v)) throw Bad(std::string(key) + " " + refusal);
    (c.*set)(v);
}

// Reads what the colliders have in common; each collider's reader calls it before reading its own
// shape. A density of 0 is accepted, unlike a mass of 0.
void readCollider(const json& e, Collider2D& c, TemplateLinks& links) {
    readMaterial(e, c, links);
    readProperty<Collider2D, Vector2>(e, "offset", c, &Collider2D::offset, &Collider2D::setOffset);
    readProperty<Collider2D, bool>(e, "isTrigger", c, &Collider2D::isTrigger, &Collider2D::setIsTrigger);
    readProperty<Collider2D, float>(e, "density", c, &Collider2D::density, &Collider2D::setDensity,
                                    [](float d) { return d >= 0; }, "is below 0");
}

} // namespace

void Physics2DComponentReaders::registerAll(content::TemplateComponentReaders& readers) {
    using Linking = content::TemplateComponentReaders::LinkingReader;
    readers.add("Rigidbody2D", Linking([](GameObject& go, const json& e, TemplateLinks& links) {
        auto& rb = ensure<Rigidbody2D>(go);
        readMaterial(e, rb, links);
        // Starts from the body's present type because setBodyType below runs whether or not the
        // entry names one.
        RigidbodyType2D type = rb.bodyType();
        readEnum(e, "bodyType", type,
                 {{"Dynamic", RigidbodyType2D::Dynamic},
                  {"Kinematic", RigidbodyType2D::Kinematic},
                  {"Static", RigidbodyType2D::Static}});
        rb.setBodyType(type);
        using R = Rigidbody2D;
        readProperty<R, Vector2>(e, "velocity", rb, &R::velocity, &R::setVelocity);
        readProperty<R, float>(e, "angularVelocity", rb, &R::angularVelocity, &R::setAngularVelocity);
        readProperty<R, float>(e, "gravityScale", rb, &R::gravityScale, &R::setGravityScale);
        readProperty<R, float>(e, "drag", rb, &R::drag, &R::setDrag);
        readProperty<R, float>(e, "angularDrag", rb, &R::angularDrag, &R::setAngularDrag);
        if (auto* c = field(e, "constraints")) rb.setConstraints(constraints(*c));
        readProperty<R, bool>(e, "useFullKinematicContacts", rb, &R::useFullKinematicContacts,
                              &R::setUseFullKinematicContacts);
        readProperty<R, bool>(e, "useAutoMass", rb, &R::useAutoMass, &R::setUseAutoMass);
        // The mass is checked and stored even with useAutoMass on, so an entry with both still
        // needs a mass above 0.
        readProperty<R, float>(e, "mass", rb, &R::mass, &R::setMass, [](float m) { return m > 0; }, "is not above 0");
    }));
    readers.add("BoxCollider2D", Linking([](GameObject& go, const json& e, TemplateLinks& links) {
        auto& c = ensure<BoxCollider2D>(go);
        readCollider(e, c, links);
        // Both sides are checked: [0.5, 0] passes, [-1, 2] is refused.
        readProperty<BoxCollider2D, Vector2>(e, "size", c, &BoxCollider2D::size, &BoxCollider2D::setSize,
                                             [](Vector2 v) { return v.x >= 0 && v.y >= 0; }, "is below 0");
    }));
    readers.add("CircleCollider2D", Linking([](GameObject& go, const json& e, TemplateLinks& links) {
        auto& c = ensure<CircleCollider2D>(go);
        readCollider(e, c, links);
        readProperty<CircleCollider2D, float>(e, "radius", c, &CircleCollider2D::radius, &CircleCollider2D::setRadius,
                                              [](float r) { return r >= 0; }, "is below 0");
    }));
    readers.add("PolygonCollider2D", Linking([](GameObject& go, const json& e, TemplateLinks& links) {
        auto& c = ensure<PolygonCollider2D>(go);
        readCollider(e, c, links);
        // Three points are the least that enclose an area.
        if (auto* v = field(e, "points")) c.setPoints(points(*v, "points", 3, PolygonCollider2D::kMaxPoints));
    }));
    readers.add("EdgeCollider2D", Linking([](GameObject& go, const json& e, TemplateLinks& links) {
        auto& c = ensure<EdgeCollider2D>(go);
        readCollider(e, c, links);
        // Two points are enough here, as they already make one segment.
        if (auto* v = field(e, "points")) c.setPoints(points(*v, "points", 2, 1024));
    }));
    readers.add("HingeJoint2D", Linking([](GameObject& go, const json& e, TemplateLinks& links) {
                    auto& j = ensure<HingeJoint2D>(go);
                    // The body is given by name and linked through TemplateLinks, with the type
                    // the target must have. The rest are plain members, so they need no getter and
                    // setter pair.
                    readRef(e, "connectedBody", j.connectedBody, links, "Rigidbody2D");
                    readVector2(e, "anchor", j.anchor);
                    readVector2(e, "connectedAnchor", j.connectedAnchor);
                    readBool(e, "autoConfigureConnectedAnchor", j.autoConfigureConnectedAnchor);
                    readBool(e, "enableCollision", j.enableCollision);
                    readBool(e, "useLimits", j.useLimits);
                    if (auto* v = field(e, "limits")) {
                        if (!v->is_array() || v->size() != 2) throw Bad("limits is not [min, max]");
                        // The order is min, then max: [-30, 30] gives min -30 and max 30.
                        j.limits = {number((*v)[0], "limits"), number((*v)[1], "limits")};
                    }
                    readBool(e, "useMotor", j.useMotor);
                    readFloat(e, "motorSpeed", j.motor.motorSpeed);
                    readFloat(e, "maxMotorTorque", j.motor.maxMotorTorque);
                }));
}

void Physics2DComponentReaders::registerDecoders(content::AssetDecoders& decoders) {
    // The exceptions of fromJson are not caught here; they pass to whoever calls the decoder.
    decoders.add(PhysicsMaterial2D::kKindName, [](const content::AssetDecoders::Input& in) -> std::shared_ptr<Asset> {
        return PhysicsMaterial2D::fromJson(in.bytes);
    });
}

void registerPhysics2dContent(content::TemplateComponentReaders& readers) {
    Physics2DComponentReaders::registerAll(readers);
}

void registerPhysics2dDecoders(content::AssetDecoders& decoders) { Physics2DComponentReaders::registerDecoders(decoders); }

} // namespace zq
