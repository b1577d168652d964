#pragma once
// The managers' one reset is the platform's process-state registry, which
// also forgets the platform's own holders; ZqSingleton and ComponentInstance
// register with it.
#include "platform/base/process_state.h"
