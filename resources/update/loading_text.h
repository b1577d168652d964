#pragma once
#include "resources/update/hint_info.h"

#include <string_view>

namespace zq {

// The hint texts of the loading screen's five phases, from the packaged text
// resource "LoadingText".
struct LoadingText {
    HintInfo ConnectServer;
    HintInfo ExtractResource;
    HintInfo AddressableInit;
    HintInfo DownloadResource;
    HintInfo LoadingEnd;

    // Phases or lists absent from the text stay empty; throws UpdateFileError
    // for text that is not an object or a list of a wrong shape.
    static LoadingText Parse(std::string_view text);
};

} // namespace zq
