#pragma once
#include "platform/content/resource_request.h"
#include "platform/engine/asset.h"
#include "platform/render/image_decoder.h"

#include <memory>
#include <string>
#include <string_view>

namespace zq::content {

// The application's built-in resources: files under "Resources/" in the
// packaged content, named by a path without extension ("Video/intro"). Each
// kind tries its own extensions (docs/CONTENT.md, "Built-in resources").
// Paths that are absolute or climb out of the folder find nothing.
class Resources {
public:
    // Null when there is none. The packaged folder is the engine's
    // streamingAssetsPath unless set. Kind Any takes the first of templates,
    // pictures, atlases, sounds, videos, materials and texts that is there.
    static std::shared_ptr<Asset> Load(std::string_view path, AssetKind kind);
    // Done in the next frame (or inside a wait on it).
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, AssetKind kind);

    // Unloads the assets nothing references. The stand-in's assets go with
    // their last holder already, so the request is only counted.
    static void UnloadUnusedAssets();
    static int unloadUnusedAssetsCount();

    static void setPackagedFolder(std::string folder);
    static std::string packagedFolder();
    static ImageCaps& imageCaps();
};

} // namespace zq::content
