#pragma once
#include "devtools/tools/dev_scenes.h"
#include "devtools/tools/dev_tools_component_readers.h"
#include "platform/content/asset_decoder.h"
#include "platform/content/scene_asset.h"
#include "platform/content/template_component_readers.h"
#include "platform/media/templates/media_component_readers.h"
#include "platform/ui/templates/ui_component_readers.h"
#include "platform/render/templates/render_component_readers.h"
#include "render/features/features_component_readers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zq::test {

inline std::string readDevSceneFile(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ok = static_cast<bool>(in);
    return text.str();
}

// An asset a scene names ("DevScenes/x", "DevScenes/ui_flow/y"), as the
// package's packer would take it: the file of content/DevScenes at that path
// named "x.<form>.json".
inline std::shared_ptr<Asset> resolveDevSceneAsset(const std::string& address, AssetKind kind, std::string& why) {
    namespace fs = std::filesystem;
    const std::string folder = DevScenes::kFolder;
    if (address.rfind(folder, 0) != 0) {
        why = "not in " + folder;
        return nullptr;
    }
    const fs::path rest = address.substr(folder.size());
    const fs::path dir = fs::path(ZQ_SOURCE_DIR) / "content" / "DevScenes" / rest.parent_path();
    const std::string stem = rest.filename().string() + ".";
    if (fs::is_directory(dir))
        for (const auto& f : fs::directory_iterator(dir)) {
            const std::string file = f.path().filename().string();
            if (!f.is_regular_file() || file.rfind(stem, 0) != 0 ||
                file.find('.', stem.size()) == std::string::npos)
                continue;
            bool ok = false;
            const std::string bytes = readDevSceneFile(f.path(), ok);
            if (!ok) {
                why = file + " cannot be read";
                return nullptr;
            }
            return content::AssetDecoder::decode(kind, bytes, nullptr, ImageCaps{}, why);
        }
    why = "no file for it in content/DevScenes";
    return nullptr;
}

// The preview's readers and decoders of the test scenes. Again each time: a
// test may have reset the readers with the other singletons.
inline void registerDevSceneReaders() {
    registerDevToolsContent(content::TemplateComponentReaders::Instance());
    registerRenderContent(content::TemplateComponentReaders::Instance());
    registerRenderFeaturesContent(content::TemplateComponentReaders::Instance());
    registerUikitContent(content::TemplateComponentReaders::Instance());
    registerMediaContent(content::TemplateComponentReaders::Instance());
    registerMediaDecoders(content::AssetDecoders::Instance());
}

// The packaged test scenes as the package carries them, read from the source
// tree's content/DevScenes with the preview's readers: a file that is missing
// or does not read fails the test. Without a content system, ui_flow's
// windows do not load: its test packs the folder instead.
inline void registerPackagedDevScenes(Engine& engine) {
    registerDevSceneReaders();
    for (const std::string& name : DevScenes::PackagedNames()) {
        const std::string path = std::string(ZQ_SOURCE_DIR) + "/content/DevScenes/" + name + ".scene.json";
        bool read = false;
        const std::string text = readDevSceneFile(path, read);
        std::string error;
        auto scene = std::dynamic_pointer_cast<content::SceneAsset>(content::AssetDecoder::decode(
            content::SceneAsset::Kind(), text, nullptr, ImageCaps{}, error, resolveDevSceneAsset));
        if (!read || !scene || !scene->layout) {
            ADD_FAILURE() << path << ": " << (read ? error : "cannot be read");
            continue;
        }
        DevScenes::RegisterLayout(engine, name, scene->layout);
    }
}

} // namespace zq::test
