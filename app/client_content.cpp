#include "app/client_content.h"

#include "platform/base/log.h"

namespace zq::app {

std::unique_ptr<content::ContentSystem> startPackagedContent(const std::string& packageDir,
                                                             const std::string& persistentDir) {
    content::ContentSettings settings;
    settings.packagedFolder = packageDir + "/Content";
    settings.cacheFolder = persistentDir + "/content";
    auto system = std::make_unique<content::ContentSystem>(std::move(settings));
    // The packaged catalog is a local file: reading it now costs no frame,
    // and the start script runs against a ready system.
    auto init = system->initialize();
    if (init->driveToEnd) init->driveToEnd();
    auto& log = EngineLog::instance();
    if (init->status() == content::OperationStatus::Succeeded) {
        const content::Catalog* catalog = system->catalog("main");
        log.info("zq_client: content catalog " +
                 (catalog ? catalog->id + " version " + catalog->version : "ready") + " from " + packageDir +
                 "/Content");
    } else {
        log.warning("zq_client: no content catalog in " + packageDir + "/Content (" + init->error() +
                    "): address loads will fail");
    }
    system->release(init);
    return system;
}

} // namespace zq::app
