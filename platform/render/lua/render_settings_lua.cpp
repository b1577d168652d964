/*
 * Gives Lua scripts the quality level, the layer names and the record of the last drawn frame. The
 * settings forward to the current engine's objects on each call, so nothing is cached here. The
 * recorded frame is flattened into a list of copied commands, which scripts then read through
 * getters without setters.
 */
#include "platform/lua/lua_bind.h"
#include "platform/render/frame_record.h"
#include "platform/render/layer_mask.h"
#include "platform/render/lua/render_lua_classes.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_pipeline.h"

namespace zq {

namespace {

// What a script reads of a recorded command: a copy, so it outlives the frame.
std::vector<std::shared_ptr<RenderCommand>> lastFrameCommands(const std::string& kindName) {
    std::vector<std::shared_ptr<RenderCommand>> out;
    // A reference into the pipeline's own record, so it is used within this call and the commands
    // taken from it are copied.
    const FrameRecord& f = RenderPipeline::current().lastFrame();
    auto add = [&](const RenderCommand& c) {
        // An empty kind takes every command; otherwise the name must match exactly, case included,
        // as in "Blit". An unknown kind gives an empty list, not an error.
        if (kindName.empty() || kindName == renderCommandKindName(c.kind))
            out.push_back(std::make_shared<RenderCommand>(c));
    };
    // The cameras' commands come first, camera by camera and pass by pass, and the immediate ones
    // follow. A command's place in the list is therefore not its place in time between the two
    // groups.
    for (auto& cam : f.cameras)
        for (auto& p : cam.passes)
            for (auto& c : p.commands) add(c);
    for (auto& c : f.immediate) add(c);
    return out;
}

} // namespace

void bindRenderSettings(lua::LuaState& state) {
    using namespace lua;
    ClassBuilder<QualitySettings>(state, "QualitySettings")
        .staticFunction("GetQualityLevel", [] { return QualitySettings::current().GetQualityLevel(); })
        .staticFunction(
            "SetQualityLevel",
            [](int level, bool applyExpensive) {
                // Scripts may give the level alone; applyExpensive is then true.
                QualitySettings::current().SetQualityLevel(level, applyExpensive);
            },
            defaults(true))
        .staticProperty("names", [] { return QualitySettings::current().names(); });
    ClassBuilder<LayerMask>(state, "LayerMask")
        .staticFunction("NameToLayer", [](const std::string& name) { return LayerMask::NameToLayer(name); })
        .staticFunction("LayerToName", [](int layer) { return LayerMask::LayerToName(layer); });
    // Source and destination are split into name, width and height, so scripts read plain values
    // and need no binding for the target type. These are what was recorded, not a live texture's
    // present state.
    ClassBuilder<RenderCommand>(state, "RenderCommand")
        .property("kind", [](RenderCommand& c) { return std::string(renderCommandKindName(c.kind)); })
        .property("name", [](RenderCommand& c) { return c.name; })
        .property("shader", [](RenderCommand& c) { return c.shader; })
        .property("pass", [](RenderCommand& c) { return c.pass; })
        .property("passName", [](RenderCommand& c) { return c.passName; })
        .property("source", [](RenderCommand& c) { return c.source.name; })
        .property("sourceWidth", [](RenderCommand& c) { return c.source.width; })
        .property("sourceHeight", [](RenderCommand& c) { return c.source.height; })
        .property("destination", [](RenderCommand& c) { return c.destination.name; })
        .property("destinationWidth", [](RenderCommand& c) { return c.destination.width; })
        .property("destinationHeight", [](RenderCommand& c) { return c.destination.height; })
        .property("count", [](RenderCommand& c) { return c.count; })
        .method("GetFloat", [](RenderCommand& c, const std::string& p) {
            // A name that was not recorded reads as 0, which a script cannot tell from a recorded
            // 0.
            auto it = c.floats.find(p);
            return it == c.floats.end() ? 0.0 : it->second;
        });
    // The frame drawn last, for the scripts that show what was drawn.
    ClassBuilder<RenderPipeline>(state, "RenderPipeline")
        .staticProperty("lastFrame",
                        [] { return static_cast<double>(RenderPipeline::current().lastFrame().frame); })
        .staticFunction<&lastFrameCommands>("LastFrameCommands", defaults(std::string()))
        .staticFunction("LastFrameCameras", [] {
            // Names only, in recorded order; in Lua the first camera is at index 1.
            std::vector<std::string> out;
            for (auto& c : RenderPipeline::current().lastFrame().cameras) out.push_back(c.camera);
            return out;
        });
}

} // namespace zq
