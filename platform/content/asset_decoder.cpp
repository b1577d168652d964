/*
 * Turns the bytes of a bundle entry into an engine object, with one decoding function per kind.
 * addBuiltInForms puts these functions into an AssetDecoders table, and decode passes the bytes,
 * sibling reader, image caps and asset resolver on to the shared table. The functions check their
 * input as they build and throw Fail with a message at the first thing that does not fit, so a
 * half-built object is dropped. Object templates are built in two passes: fillObject makes the
 * tree and collects links, then the links are resolved once the tree is complete.
 */
#include "platform/content/asset_decoder.h"

#include "platform/content/asset_decoders.h"
#include "platform/content/data_asset.h"
#include "platform/content/scene_asset.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/object_template.h"
#include "platform/engine/text_asset.h"
#include "platform/engine/transform.h"
#include "platform/engine/video_clip.h"
#include "platform/engine/wav_decoder.h"
#include "platform/render/cubemap.h"
#include "platform/render/material.h"
#include "platform/render/rich_text_sprite_asset.h"
#include "platform/render/shader.h"
#include "platform/render/sprite_atlas.h"
#include "platform/render/texture.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace zq::content {

using nlohmann::json;

namespace {

// Bounds the recursion of fillObject, and with it the stack. The root is depth 0, so nodes down to
// 64 levels below it are accepted.
constexpr int kMaxDepth = 64;
// Counted over the whole template, root included: object 100000 passes and the next one fails.
constexpr int kMaxObjects = 100000;

// Carries the message out of nested readers, so they can return plain values and need no error
// checks at every level.
struct Fail : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// [x, y] or [x, y, z] of finite numbers; z is fill when left out.
Vector3 vectorOf(const json& v, const char* key, float fill) {
    // With fill 1, [3, 4] gives (3, 4, 1); one element or four are refused.
    if (!v.is_array() || v.size() < 2 || v.size() > 3) throw Fail(std::string(key) + " is not [x, y] or [x, y, z]");
    float c[3] = {0, 0, fill};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) throw Fail(std::string(key) + " holds an element that is not a number");
        c[i] = v[i].get<float>();
        // Tested after the narrowing to float: 1e39 is a finite double but too large for a float.
        if (!std::isfinite(c[i])) throw Fail(std::string(key) + " holds an element that is not finite");
    }
    return {c[0], c[1], c[2]};
}

// The node's local pose. Levels of the 2D play are laid out in a plane, so
// a rotation may be one angle (degrees about z) and z may be left out.
void readPose(Transform& t, const json& j) {
    // A key left out leaves that part of the transform as it was.
    if (auto it = j.find("position"); it != j.end()) t.setLocalPosition(vectorOf(*it, "position", 0));
    // The number 90 becomes (0, 0, 90), a turn within the plane, while [10, 20] becomes (10, 20,
    // 0).
    if (auto it = j.find("rotation"); it != j.end()) {
        if (it->is_number()) {
            const float z = it->get<float>();
            if (!std::isfinite(z)) throw Fail("rotation is not finite");
            t.setLocalEulerAngles({0, 0, z});
        } else {
            t.setLocalEulerAngles(vectorOf(*it, "rotation", 0));
        }
    }
    // The fill is 1 here, not 0, so that [2, 2] does not flatten the object along z.
    if (auto it = j.find("scale"); it != j.end()) t.setLocalScale(vectorOf(*it, "scale", 1));
}

// Fills a node that already exists, then creates and fills its children depth first. The name is
// not read here, as whoever creates the node has to give it. The count is shared by the whole
// walk, while depth grows by one per level.
void fillObject(GameObject& go, const json& j, int depth, int& count, TemplateLinks& links) {
    if (!j.is_object()) throw Fail("template node is not an object");
    if (depth > kMaxDepth) throw Fail("template nested too deep");
    if (++count > kMaxObjects) throw Fail("template has too many objects");
    // A layer or tag of the wrong type is passed over without an error, unlike components and
    // children, which fail the template when they are not lists.
    if (auto it = j.find("layer"); it != j.end() && it->is_number_integer()) go.setLayer(it->get<int>());
    if (auto it = j.find("tag"); it != j.end() && it->is_string()) go.setTag(it->get<std::string>());
    // Before the components, so that a body or collider made from the entry
    // starts where the node stands.
    readPose(go.transform(), j);
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) throw Fail("template components are not a list");
        const auto& readers = TemplateComponentReaders::Instance();
        std::string err;
        // Components are read in written order, and the first one refused fails the whole
        // template. References to other nodes may name ones not yet made, so they are gathered in
        // links.
        for (auto& c : *it)
            if (!readers.read(go, c, links, err)) throw Fail(err);
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) throw Fail("template children are not a list");
        for (auto& c : *it) {
            // An element that is not an object gets the default name only for a moment, since
            // fillObject then refuses it.
            std::string name = c.is_object() && c.contains("name") && c["name"].is_string()
                                   ? c["name"].get<std::string>()
                                   : "GameObject";
            GameObject& child = GameObject::create(name, &go.transform());
            fillObject(child, c, depth + 1, count, links);
        }
    }
    // Applied last, when the node's components and children are already in place.
    if (auto it = j.find("active"); it != j.end() && it->is_boolean()) go.setActive(it->get<bool>());
}

// Turns the decoder's null and error text into Fail, so callers can use the result without a null
// test.
std::shared_ptr<Texture2D> image(std::string_view bytes, const ImageCaps& caps) {
    std::string err;
    auto t =
        ImageDecoder::decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), caps, err);
    if (!t) throw Fail(err);
    return t;
}

// A sprite's tight mesh: vertices in pixels from the rectangle's bottom-left
// corner (inside the rectangle), triangles as vertex indices in threes.
void readPolygon(Sprite& s, const json& p, const std::string& name) {
    const auto bad = [&name](const std::string& what) { return Fail("atlas sprite " + name + ": " + what); };
    if (!p.is_object() || !p.contains("vertices") || !p.contains("triangles") || !p["vertices"].is_array() ||
        !p["triangles"].is_array())
        throw bad("polygon is not {\"vertices\": [[x, y], ...], \"triangles\": [...]}");
    const json& vs = p["vertices"];
    // Exactly 65536 vertices are allowed, as the highest index is then 65535.
    if (vs.size() > 65536) throw bad("polygon has more vertices than 16-bit indices reach");
    Sprite::Polygon poly;
    // A pixelsPerUnit of zero or less would divide by zero or mirror the mesh, so 100 stands in
    // for it.
    const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100;
    const float tw = static_cast<float>(s.texture->width), th = static_cast<float>(s.texture->height);
    for (const json& v : vs) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            throw bad("polygon vertex is not [x, y]");
        const float x = v[0].get<float>(), y = v[1].get<float>();
        if (x < 0 || y < 0 || x > s.rect.width || y > s.rect.height) throw bad("polygon vertex outside the rectangle");
        // Positions are in units from the pivot, and uv are fractions of the whole texture. For a
        // 64 by 32 rectangle at (64, 32) in a 256 by 128 texture, with pivot (0.5, 0.5) and 100
        // pixels per unit, vertex (64, 0) gives position (0.32, -0.16) and uv (0.5, 0.25).
        poly.vertices.push_back({(x - s.pivot.x * s.rect.width) / ppu, (y - s.pivot.y * s.rect.height) / ppu});
        poly.uv.push_back({(s.rect.x + x) / tw, (s.rect.y + y) / th});
    }
    for (const json& i : p["triangles"]) {
        // Negative and fractional numbers fail the type test. The comparison is made in 64 bits
        // before narrowing, so a large index cannot wrap round to a valid one.
        if (!i.is_number_unsigned() || i.get<std::uint64_t>() >= vs.size()) throw bad("polygon index past the vertices");
        poly.triangles.push_back(static_cast<std::uint16_t>(i.get<std::uint64_t>()));
    }
    if (poly.triangles.size() % 3 != 0) throw bad("polygon triangles are not in threes");
    s.setPolygon(std::move(poly));
}

std::shared_ptr<SpriteAtlas> atlas(const json& j, const AssetDecoders::SiblingReader& sibling,
                                   const ImageCaps& caps) {
    if (!j.is_object() || !j.contains("texture") || !j["texture"].is_string())
        throw Fail("atlas without texture");
    // An empty sibling reader counts as a missing texture, so an atlas cannot be decoded without
    // one.
    std::optional<std::string> png = sibling ? sibling(j["texture"].get<std::string>()) : std::nullopt;
    if (!png) throw Fail("atlas texture missing: " + j["texture"].get<std::string>());
    auto a = std::make_shared<SpriteAtlas>();
    // Decoded once and shared by the sprites below, which hold the same pointer.
    a->texture = image(*png, caps);
    a->texture->name = j["texture"].get<std::string>();
    if (auto it = j.find("sprites"); it != j.end()) {
        if (!it->is_object()) throw Fail("atlas sprites are not an object");
        for (auto& [name, entry] : it->items()) {
            // A rectangle, or {"rect": [...], "polygon": {...}} for a sprite with a tight mesh.
            const bool withMesh = entry.is_object();
            // An object without "rect" yields a null value here and fails the array test below
            // with the same message as a malformed rectangle.
            const json& r = withMesh ? (entry.contains("rect") ? entry["rect"] : json()) : entry;
            if (!r.is_array() || r.size() != 4) throw Fail("atlas sprite rectangle is not [x, y, w, h]");
            for (auto& v : r)
                if (!v.is_number()) throw Fail("atlas sprite rectangle is not numbers");
            Rect rect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
            // Touching the edge is allowed: in a texture 64 wide, x 48 with width 16 fits and
            // width 17 does not. Empty rectangles are refused.
            if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
                rect.x + rect.width > static_cast<float>(a->texture->width) ||
                rect.y + rect.height > static_cast<float>(a->texture->height))
                throw Fail("atlas sprite outside its texture: " + name);
            auto s = std::make_shared<Sprite>();
            s->name = name;
            s->texture = a->texture;
            s->rect = rect;
            // Must follow the texture and rectangle assignments, since readPolygon measures the
            // vertices against both.
            if (withMesh && entry.contains("polygon")) readPolygon(*s, entry["polygon"], name);
            a->sprites[name] = std::move(s);
        }
    }
    return a;
}

// Parses without exceptions from the library, so broken text is reported as Fail like other bad
// input.
json parseJson(std::string_view bytes) {
    json j = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded()) throw Fail("not JSON");
    return j;
}

// The root's name is read here because fillObject reads names only for children.
std::shared_ptr<Asset> objectTemplate(const AssetDecoders::Input& in) {
    json j = parseJson(in.bytes);
    if (!j.is_object()) throw Fail("template is not an object");
    std::string name =
        j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
    auto t = std::make_shared<ObjectTemplate>();
    t->root = GameObject::createTemplate(name);
    int count = 0;
    TemplateLinks links;
    fillObject(*t->root, j, 0, count, links);
    // References are resolved once every node exists, in the template's own tree;
    // instantiate() points them at the copies.
    std::string linkError;
    // The load's asset resolver goes along with the tree, and a link that cannot be resolved fails
    // the whole template.
    if (!links.resolve(*t->root, linkError, in.assets)) throw Fail(linkError);
    return t;
}

std::shared_ptr<Asset> cubemap(const AssetDecoders::Input& in) {
    auto strip = image(in.bytes, in.caps);
    // A strip 384 wide and 64 high passes as six faces of side 64.
    if (strip->width != strip->height * 6) throw Fail("cube map is not a strip of six squares");
    auto c = std::make_shared<Cubemap>();
    c->width = c->height = strip->height;
    // Face f is the f-th square of the strip, rows kept in order.
    std::size_t side = static_cast<std::size_t>(strip->height), row = side * 4;
    c->pixels.resize(6 * side * row);
    for (std::size_t f = 0; f < 6; ++f)
        for (std::size_t y = 0; y < side; ++y)
            std::copy_n(&strip->pixels[y * row * 6 + f * row], row, &c->pixels[(f * side + y) * row]);
    return c;
}

std::shared_ptr<Asset> audioClip(const AssetDecoders::Input& in) {
    std::string error;
    auto clip =
        WavDecoder::decode(reinterpret_cast<const std::uint8_t*>(in.bytes.data()), in.bytes.size(), error);
    if (!clip) throw Fail(error);
    return clip;
}

// The entry holds facts about the video, not its frames; a fact left out becomes 0.
std::shared_ptr<Asset> videoClip(const AssetDecoders::Input& in) {
    json j = parseJson(in.bytes);
    if (!j.is_object()) throw Fail("video facts are not an object");
    auto v = std::make_shared<VideoClip>();
    v->length = j.value("length", 0.0);
    v->width = j.value("width", 0);
    v->height = j.value("height", 0);
    v->frameRate = j.value("frameRate", 0.0);
    return v;
}

std::shared_ptr<Asset> material(const AssetDecoders::Input& in) {
    // Textures are named by content address, found in the bundles the load holds.
    Material::TextureResolver textures = [&in](const std::string& address, std::string& why) {
        // Without an asset resolver the texture comes back null and why stays untouched. The
        // lambda refers to in, so it may be called only while this decode runs.
        return in.assets ? kindAs<Texture>(in.assets(address, AssetKind::Texture, why)) : nullptr;
    };
    std::string error;
    auto m = Material::FromJson(in.bytes, textures, error);
    if (!m) throw Fail(error);
    return m;
}

// Besides making an object, this has a lasting effect: the shader is registered. That comes after
// the null test, so text that fails to parse registers nothing.
std::shared_ptr<Asset> shader(const AssetDecoders::Input& in) {
    std::string error;
    auto s = Shader::FromJson(in.bytes, error);
    if (!s) throw Fail(error);
    // Found by name from now on, while something holds it.
    Shader::Register(s);
    return s;
}

} // namespace

void AssetDecoder::addBuiltInForms(AssetDecoders& decoders) {
    using In = AssetDecoders::Input;
    decoders.add("ObjectTemplate", objectTemplate);
    // Texture and Texture2D share one form, and both produce a Texture2D object.
    decoders.add("Texture", [](const In& in) { return image(in.bytes, in.caps); });
    decoders.add("Texture2D", [](const In& in) { return image(in.bytes, in.caps); });
    decoders.add("Cubemap", cubemap);
    decoders.add("Sprite", [](const In& in) { return Sprite::whole(image(in.bytes, in.caps)); });
    decoders.add("SpriteAtlas", [](const In& in) { return atlas(parseJson(in.bytes), in.sibling, in.caps); });
    decoders.add("RichTextSpriteAsset", [](const In& in) {
        auto r = std::make_shared<RichTextSpriteAsset>();
        json j = parseJson(in.bytes);
        // Comes before the table, whose names are looked up among these sprites. It also refuses
        // JSON that is not an object.
        r->sprites = atlas(j, in.sibling, in.caps);
        if (auto it = j.find("table"); it != j.end()) {
            if (!it->is_array()) throw Fail("sprite table is not a list of names");
            for (auto& n : *it) {
                if (!n.is_string() || !r->sprites->GetSprite(n.get<std::string>()))
                    throw Fail("sprite table names a sprite the asset does not have");
                // Written order and repeats are kept, so ["a", "b", "a"] gives three places in the
                // table.
                r->table.push_back(n.get<std::string>());
            }
        }
        return r;
    });
    decoders.add("AudioClip", audioClip);
    decoders.add("VideoClip", videoClip);
    decoders.add("Material", material);
    decoders.add("Shader", shader);
    decoders.add("TextAsset", [](const In& in) {
        auto t = std::make_shared<TextAsset>();
        // Copied, because the input is only a view of the bytes. The text is taken as it is, with
        // no check of its encoding.
        t->text = std::string(in.bytes);
        return t;
    });
    decoders.add(DataAsset::kKindName, [](const In& in) { return DataAsset::parse(in.bytes); });
    decoders.add(SceneAsset::kKindName, [](const In& in) {
        auto s = std::make_shared<SceneAsset>();
        // A scene's layout has the same form as an object template, with the same limits and link
        // rules. The static cast holds because objectTemplate returns nothing but an
        // ObjectTemplate.
        s->layout = std::static_pointer_cast<ObjectTemplate>(objectTemplate(in));
        return s;
    });
}

std::shared_ptr<Asset> AssetDecoder::decode(AssetKind kind, std::string_view bytes,
                                            const SiblingReader& sibling, const ImageCaps& caps,
                                            std::string& error, const AssetResolver& assets) {
    // The braces fill Input by position, so their order must match its fields.
    return AssetDecoders::Instance().decode(kind, {bytes, sibling, caps, assets}, error);
}

} // namespace zq::content
