#pragma once
#include "platform/engine/color.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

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
