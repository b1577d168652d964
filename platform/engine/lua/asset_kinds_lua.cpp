/*
 * Gives the scripts read access to assets, audio and video clips and pending operations, through
 * getters alone. Asset is bound before the two clip kinds that name it as their base.
 */
#include "platform/engine/asset.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/lua/engine_lua_classes.h"
#include "platform/engine/routine.h"
#include "platform/engine/video_clip.h"
#include "platform/lua/lua_bind.h"

namespace zq {

void bindAssetKinds(lua::LuaState& state) {
    using namespace lua;
    // Both getters return strings by value, so a script gets a copy and holds no reference into
    // the asset. The kind is handed over as the text that assetKindName gives for it.
    ClassBuilder<Asset>(state, "Asset")
        .property("name", [](Asset& a) { return a.name; })
        .property("kind", [](Asset& a) { return std::string(assetKindName(a.kind())); });
    ClassBuilder<AudioClip>(state, "AudioClip")
        .base<Asset>()
        .property("length", [](AudioClip& c) { return c.length; })
        .property("frequency", [](AudioClip& c) { return c.frequency; });
    ClassBuilder<VideoClip>(state, "VideoClip")
        .base<Asset>()
        .property("length", [](VideoClip& c) { return c.length; })
        .property("width", [](VideoClip& c) { return c.width; })
        .property("height", [](VideoClip& c) { return c.height; })
        .property("frameRate", [](VideoClip& c) { return c.frameRate; });
    // What a load that finishes later hands the scripts (a scene load, a download).
    ClassBuilder<AsyncOperation>(state, "AsyncOperation")
        .property<&AsyncOperation::isDone>("isDone")
        .property<&AsyncOperation::progress>("progress");
}

} // namespace zq
