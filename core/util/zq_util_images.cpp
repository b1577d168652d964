// ZqUtil's images family: photos from the device.
#include "core/sequence/zq_sequence.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "core/util/zq_util.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/engine/engine.h"
#include "resources/files/file_utils.h"
#include "sdk/sdk_agent.h"

#include <exception>
#include <memory>
#include <string>

namespace zq {

namespace {

// On the main thread: one step kPhotoReadDelay after the start reads the
// file. The photo helper may still be finishing it when it answers.
void readInAStep(const ZqUtil::PhotoBytesCallback& callback, const std::string& path) {
    ZqSequenceMgr* mgr = ZqSequenceMgr::Instance();
    if (!mgr) {
        EngineLog::instance().error(
            "ZqUtil: a photo arrived without a ZqSequenceMgr to read it; it is dropped");
        return;
    }
    std::shared_ptr<ZqSequence> sequence = mgr->CreateSequence();
    sequence->Add(
        ZqUtil::kPhotoReadDelay, ZqSequenceCallback::from([callback, path](const ZqSequenceParams&) {
            std::optional<std::vector<std::uint8_t>> bytes;
            try {
                bytes = readWholeFile(path);
            } catch (const std::exception& e) {
                EngineLog::instance().error(std::string("ZqUtil: the photo cannot be read: ") + e.what());
                return;
            }
            if (bytes && callback) callback(*bytes);
        }));
    sequence->Start();
}

// The bridge's photo answer comes on a Java thread, and sequences are the
// main thread's alone: the path crosses over first.
PXSDK::SDKAgent::TextCallback onMainThen(ZqUtil::PhotoBytesCallback callback) {
    MainThreadQueue* queue = &Engine::current().mainThreadQueue();
    return [queue, callback = std::move(callback)](const std::string& path) {
        queue->post([callback, path] { readInAStep(callback, path); });
    };
}

} // namespace

void ZqUtil::GetTexutreDataFromMobileGallery(PhotoBytesCallback callback) {
    PXSDK::SDKAgent::GetPictureFromGallery(onMainThen(std::move(callback)));
}

void ZqUtil::GetTextureDataFromMobileCamera(PhotoBytesCallback callback) {
    PXSDK::SDKAgent::TakePhoto(onMainThen(std::move(callback)));
}

} // namespace zq
