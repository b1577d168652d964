/*
 * Downloads a texture through the HTTP manager and shows it on a UI image as a new sprite once the
 * response arrives.
 */
#include "world/util/zq_util_world.h"

#include "core/http/zq_http_mgr.h"
#include "core/http/zq_msg_type.h"
#include "core/util/zq_util.h"
#include "platform/base/log.h"
#include "platform/engine/ref.h"
#include "platform/ui/image.h"

namespace zq {

void ZqUtilWorld::SetImageFromDownloadTexture(Image* image, const std::string& url) {
    if (!image) return;
    ZqHttpMgr* http = ZqHttpMgr::Instance();
    if (!http) {
        EngineLog::instance().warning("SetImageFromDownloadTexture: no HTTP service to download " + url);
        return;
    }
    // The callback holds a Ref rather than the raw pointer, so an image destroyed before the
    // response reads as null.
    Ref<Image> target(image);
    http->SendHttpRequestGetTexture(ZqMsgType::HTTP_DOWNLOAD_TEXTURE, url,
                                    HttpRspDelegate::from([target](const ZqHttpResponse& rsp) {
                                        Image* shown = target.get();
                                        // Without a texture the image keeps the sprite it had.
                                        if (!rsp.texture || !shown) return;
                                        shown->sprite = ZqUtil::CreateSprite(rsp.texture);
                                    }));
}

} // namespace zq
