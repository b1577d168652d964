#pragma once
#include "platform/engine/color.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <memory>
#include <variant>
#include <vector>

namespace zq {

class SkeletonGraphic;
class Sprite;
class Texture;
class Texture2D;

class Transform;

// The static utilities the scripts and the client's classes share. One class,
// grown by family: each family is declared here in its own block and defined
// in its own source file (zq_util.cpp holds paths, files, text and time);
// its script side is one binder in lua/ that adds the family's members to the
// one bound class "ZqUtil" (see lua/zq_util_families.h).
class ZqUtil {
public:
    ZqUtil() = delete;

    // Read by the window base: whether it leaves tall-screen adaptation to
    // the safe area. Set by the scripts.
    static bool useSafeAreaAdaptive;

    // --- paths, files, text and time ---------------------------------------

    // Empties the one shared builder and hands it out; finish with it before
    // anything else asks for it.
    static std::string& GetStringBuilder();
    // The name without folders and without its last extension. The last
    // backslash wins over any slash; a full stop before the name's start
    // (only in a folder) is not an extension.
    static std::string GetFileName(std::string_view inputPath);
    // The packaged content as a URL inside the application package, and its
    // desktop form.
    static std::string GetStreamAssetsPath();
    static std::string GetStreamAssetsPathForPc();
    // The update folder: persistent storage + "/AB_Android/", created when
    // missing. The one place that names it.
    static std::string GetPersistentPath();
    static std::string GetTemporaryPath();

    // File names relative to the update folder, sub-folders allowed. One that
    // is absolute or climbs out with ".." is refused with std::invalid_argument;
    // file-system failures are thrown as std::filesystem or runtime errors.
    static void DeletePersistentFile(std::string_view fileName);
    // Writes info as the whole file (UTF-8), creating its sub-folders.
    static void WriteAllTextToPersistentFile(std::string_view fileName, std::string_view info);
    // FileUtils' read order: the update folder, else the packaged content.
    static std::optional<std::string> GetFileContent(std::string_view fileName);
    // Writes message into a new file "<persistent storage>/TestLog/<time>Log.txt"
    // (time "yyyy_MM_dd_HH_mm_ss"); a second log in the same second gets
    // "<time>Log_2.txt" and so on, never replacing one. Returns the path.
    static std::string WriteLog(std::string_view message);

    // Without leading and trailing white space (Unicode spaces included).
    static std::string Trim(std::string_view str);
    // Each count in bytes, K (over 1024) or M (over 1048576) with two
    // decimals, joined by "/": 500 and 2048 give "500/2.00K".
    static std::string GetDownloadResSizeDec(std::int64_t num1, std::int64_t num2);
    // "yyyy-MM-dd HH:mm:ss.fff" of the engine's wall clock.
    static std::string GetDateTimeNowStr(bool isUTC);
    static float GetRealtimeSinceStartup();
    static Color32 ColorToColor32(Color col);
    // Switches the categorised logger's console output.
    static void SetDebugLog(bool isOpen);
    static void LuaLog(std::string_view msg);

    // One count as GetDownloadResSizeDec writes it.
    static std::string SizeText(std::int64_t bytes);

    // --- device, platform, network and channel checks ----------------------

    static std::int32_t GetPlatformType() { return 2; }
    static bool PlatformIsMac() { return false; }
    static bool IsUWATest() { return false; }
    static bool IsDevelopBuild() { return false; }
    static bool IsDomesticVersion() { return true; }
    // The client id the start-up chain obtained (ClientIdIntList::Obtained)
    // against the channel sets.
    static bool IsDomesticHardcoreChannelVersion();
    static bool IsDomesticJointChannelVersion();
    static bool IsDomesticTessaneSubjectVersion();
    // The engine's internet reachability: any at all, and 0 none, 2 local-area
    // network, 3 mobile data, 1 any other.
    static bool HasNetwork();
    static std::int32_t GetNetWorkConnectType();
    // The device's facts for the scripts, in the order they are set: the
    // texts and integers of the engine's device facts, the graphics interface
    // and the current resolution "{w} x {h} @ {hz}Hz".
    using DeviceInfo = std::vector<std::pair<std::string, std::variant<std::string, std::int32_t>>>;
    static DeviceInfo GetDeviceInfo();
    static std::int32_t GetAndroidSDKVersion();
    // ASTC textures of all six block sizes, asked from 4x4 up; stops at the
    // first size the device lacks.
    static bool IsSupportASTC();
    // True when the target frame rate is not 30.
    static bool GetFrameState();
    // The soft keyboard's height in the engine's screen pixels. On Android it
    // is measured through the Java bridge (see zq_util_device.cpp) with
    // "Parlo:" lines in the engine log; a Java error reaches the caller, and
    // the Java objects of the measurement are released either way. An iPhone
    // reports its keyboard area; any other platform 300.
    static float GetAndroidOrIOSKeyboardHeight(bool includeInput);
    // Where the keyboard measurement reads the rendering resolution over the
    // native one: the graphics manager, a layer above, sets it when it wakes;
    // without it (or with null) the rate is 1. resetSingletons() clears it.
    using ResolutionRateSource = float (*)();
    static void SetResolutionRateSource(ResolutionRateSource source);
    // Recorded in the engine's openedUrls (the stand-in opens nothing).
    static void OpenWebUrl(std::string_view url);
    static void QuitApplication();
    static void KillApplication();

    // --- rendering: the rows that need only the render stand-in -------------
    // Forces the level of detail of the object's LOD group; nothing without one.
    static void SetLODGroupIndex(Transform* transRoot, std::int32_t index);
    // Copies the first object's mesh renderer's lightmap index and
    // scale-offset to the second's; nothing unless both carry one.
    static void CopyLightmapInfo(Transform* from, Transform* to);
    // The colour texture of the engine's lightmap at (lightmaps - lightmapCount):
    // the first of the last lightmapCount; none when fewer are loaded or the
    // count is not positive.
    static std::shared_ptr<Texture2D> GetFirstLightmapTex(std::int32_t lightmapCount);
    // The position of the first lightmap whose colour texture is this one; 0 when none is.
    static std::int32_t GetCurSceneStartLightmapIndex(const std::shared_ptr<Texture2D>& texture);

    // --- skeletal animation: the row that needs only the media stand-in ----
    // Nothing for a missing graphic; a warning for an animation its skeleton
    // lacks; else setup pose, every track cleared, the animation on track 0.
    static void PlayRigAnim(SkeletonGraphic* graphic, const std::string& animName, bool isLoop);

    // --- textures and sprites -----------------------------------------------
    // A sprite over the whole texture, pivot at the centre; none for none.
    static std::shared_ptr<Sprite> CreateSprite(const std::shared_ptr<Texture>& texture);
    // A 1 x 1 texture into which the encoded picture is loaded (it takes the
    // picture's size); no readable copy is kept. Bytes that are no picture
    // leave it 1 x 1, with a warning.
    static std::shared_ptr<Texture2D> BytesToTexture(const std::string& bytes);
    // Base64 of the bytes compressed with zlib.
    static std::string Texture2DToBase64(const std::string& bytes);

    // --- hashes and coding ---------------------------------------------------
    // MD5 of the UTF-8 bytes as 32 lower-case hexadecimal digits.
    static std::string GetMd5(const std::string& input);
    // The text token of input (ZqFtDes), then its MD5 in 32 upper-case digits.
    static std::string GenerateAccountDeletionSign(const std::string& input);
    static std::string FtDesEncode(const std::string& source);

    // --- images: photos from the device ------------------------------------

    using PhotoBytesCallback = std::function<void(const std::vector<std::uint8_t>& bytes)>;
    // The player picks a picture (GetTexutreDataFromMobileGallery) or takes a
    // photo (GetTextureDataFromMobileCamera) through the SDK bridge, which
    // answers with a temporary file's path on a Java thread. The path is
    // handed to the main thread, where a sequence of ZqSequenceMgr reads the
    // file 0.1 s of game time later and gives its bytes to the callback. A
    // file missing by then gives no callback and no line; one that cannot be
    // read gives one error line instead. Nothing arrives when the player
    // cancels. Main thread; Java exceptions (no photo helper) reach the caller.
    static void GetTexutreDataFromMobileGallery(PhotoBytesCallback callback);
    static void GetTextureDataFromMobileCamera(PhotoBytesCallback callback);
    // The wait between the photo's answer and the reading of its file.
    static constexpr float kPhotoReadDelay = 0.1f;
};

} // namespace zq
