#pragma once

namespace zq {

// The configuration lookup by table and id. This form only records that the
// tables were asked to load; the table list and loading loop arrive with the
// configuration tables.
class ZqCfgMgr {
public:
    static void Init();
    static bool IsInitialised();
};

} // namespace zq
