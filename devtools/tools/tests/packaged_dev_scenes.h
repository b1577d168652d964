#pragma once
#include "devtools/tools/dev_scenes.h"
#include "devtools/tools/dev_tools_component_readers.h"
#include "platform/content/asset_decoder.h"
#include "platform/content/scene_asset.h"
#include "platform/content/template_component_readers.h"
#include "platform/render/templates/render_component_readers.h"
#include "render/features/features_component_readers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace zq::test {

// The packaged test scenes as the package carries them, read from the source
// tree's content/DevScenes with the preview's readers: a file that is missing
// or does not read fails the test.
inline void registerPackagedDevScenes(Engine& engine) {
    // Again each time: a test may have reset the readers with the other singletons.
    registerDevToolsContent(content::TemplateComponentReaders::Instance());
    registerRenderContent(content::TemplateComponentReaders::Instance());
    registerRenderFeaturesContent(content::TemplateComponentReaders::Instance());
    for (const std::string& name : DevScenes::PackagedNames()) {
        const std::string path = std::string(ZQ_SOURCE_DIR) + "/content/DevScenes/" + name + ".scene.json";
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        auto scene = std::dynamic_pointer_cast<content::SceneAsset>(content::AssetDecoder::decode(
            content::SceneAsset::Kind(), text.str(), nullptr, ImageCaps{}, error));
        if (!in || !scene || !scene->layout) {
            ADD_FAILURE() << path << ": " << (in ? error : "cannot be read");
            continue;
        }
        DevScenes::RegisterLayout(engine, name, scene->layout);
    }
}

} // namespace zq::test
