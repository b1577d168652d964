/*
 * Decides from the end time whether a title still shows and how long it lasts. The overloads
 * without an argument pass the current time to those taking nowMs.
 */
#include "chat/client/data/user_title.h"

#include "chat/client/util/c_util.h"

#include <cmath>

namespace zq::parlo {

std::string UserTitle::ToString() const { return ToString(CUtil::GetCurrentTimeStrampMs()); }

std::string UserTitle::ToString(std::int64_t nowMs) const {
    // The title is already gone when nowMs equals expireTime.
    return text && nowMs < expireTime ? *text : std::string();
}

float UserTitle::GetLeftTimeM() const { return GetLeftTimeM(CUtil::GetCurrentTimeStrampMs()); }

float UserTitle::GetLeftTimeM(std::int64_t nowMs) const {
    // Dividing as double keeps the fraction for ceil: 1500 ms left gives 1.5, then 2, where
    // integer division would give 1.
    return static_cast<float>(std::ceil(static_cast<double>(expireTime - nowMs) / 1000.0));
}

} // namespace zq::parlo
