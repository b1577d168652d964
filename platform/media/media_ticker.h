#pragma once
#include "platform/engine/component_ticker.h"

namespace zq {

// The media kinds step through the engine's shared per-kind ticker.
template <class T>
using MediaTicker = ComponentTicker<T>;

} // namespace zq
