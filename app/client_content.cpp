#include "app/client_content.h"

#include "platform/base/log.h"
#include "platform/content/http_fetcher.h"
#include "resources/update/zq_update_mgr_new.h"

namespace zq::app {

std::unique_ptr<content::ContentSystem>
startPackagedContent(const std::string& packageDir, const std::string& persistentDir, HttpClient* remote) {
    content::ContentSettings settings;
    settings.packagedFolder = packageDir + "/Content";
    settings.cacheFolder = persistentDir + "/content";
    auto system = std::make_unique<content::ContentSystem>(std::move(settings));
    if (remote) system->setRemoteFetcher(std::make_shared<content::HttpFetcher>(*remote));
    // The first run's copy of the package's bundles is the package's too.
    system->packageFolders.push_back(persistentDir + "/" + ZqUpdateMgrNew::RootDir + "/Bundles");
    // A catalog update of an earlier run is kept as the CDN sent it
    // (compressed): the start reads it through the same hook as the chain.
    system->catalogTextTransform = &ZqUpdateMgrNew::InflateCatalogText;
    // The packaged catalog is a local file: reading it now costs no frame,
    // and the start script runs against a ready system.
    auto init = system->initialize();
    if (init->driveToEnd) init->driveToEnd();
    auto& log = EngineLog::instance();
    if (init->status() == content::OperationStatus::Succeeded) {
        // After an update the catalog comes from persistent storage, not the package.
        const content::Catalog* catalog = system->catalog("main");
        const std::string source = catalog ? system->catalogSource(catalog->id) : std::string();
        log.info("zq_client: content catalog " +
                 (catalog ? catalog->id + " version " + catalog->version : "ready") + " from " +
                 (source.empty() ? packageDir + "/Content" : source));
    } else {
        log.warning("zq_client: no content catalog in " + packageDir + "/Content (" + init->error() +
                    "): address loads will fail");
    }
    system->release(init);
    return system;
}

HttpSettings contentHttpSettings() {
    HttpSettings s;
    s.schemes = UrlPolicy(ZqUpdateMgrNew::Settings().openableSchemes, ZqUpdateMgrNew::Settings().allowHttpContent)
                    .ContentSchemes();
    return s;
}

} // namespace zq::app
