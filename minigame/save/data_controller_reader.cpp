/*
 * Registers the reader that fills a save controller from its template entry. Each catalogue goes
 * through readAsset, whose callback converts the asset to its typed form and puts it in the
 * controller, or clears the field when there is no asset. Conversion errors are rethrown as Bad
 * with the key in front, so the message names the field at fault.
 */
#include "minigame/save/data_controller_reader.h"

#include "minigame/save/data_controller.h"
#include "platform/content/data_asset.h"
#include "platform/content/template_fields.h"

namespace zq::minigame {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

template <class Catalogue>
void readCatalogue(const json& e, const char* key, std::shared_ptr<Catalogue>& out, TemplateLinks& links) {
    // The callback holds out by reference and key as a bare pointer, so both must still exist
    // whenever it runs; the keys passed here are string literals.
    readAsset(e, key, content::DataAsset::Kind(), links, [&out, key](std::shared_ptr<Asset> a) {
        if (!a) {
            out.reset();
            return;
        }
        auto data = std::dynamic_pointer_cast<content::DataAsset>(a);
        if (!data) throw Bad(std::string(key) + " is not a data asset");
        try {
            out = Catalogue::FromDataAsset(*data);
        } catch (const std::exception& e) {
            throw Bad(std::string(key) + ": " + e.what());
        }
    });
}

} // namespace

void registerMinigameSaveContent(content::TemplateComponentReaders& readers) {
    readers.add("DataController", content::TemplateComponentReaders::LinkingReader(
                                      [](GameObject& go, const json& e, TemplateLinks& links) {
                                          auto& dc = ensure<DataController>(go);
                                          readCatalogue(e, "heroData", dc.heroData, links);
                                          readCatalogue(e, "dataAchievement", dc.dataAchievement, links);
                                      }));
}

} // namespace zq::minigame
