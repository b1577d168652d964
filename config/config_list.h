#pragma once
#include "config/cfg_base.h"
#include "config/schema/config_list_generated.h"

namespace zq {

// The root table of every table file: field 0 holds the rows, all of one
// record type, in file order.
class ConfigList : public CfgTable {
public:
    // The list at the root of the buffer. Throws CfgError without a buffer
    // or when the buffer is too short to hold a root offset; the buffer is
    // otherwise trusted, so verify it first (ConfigFactory::VerifyCfgFile).
    static ConfigList GetRootAsList(CfgBuffer buffer);
    static ConfigList& GetRootAsList(CfgBuffer buffer, ConfigList& obj);

    // The number of rows; 0 when field 0 is absent.
    int Count() const;
    // Points `obj` at row j and returns it; null, leaving obj as it was,
    // when field 0 is absent or j is not a row.
    CfgBase* GetCfg(CfgBase& obj, int j) const;

private:
    const fbs::ConfigList* fb() const { return reinterpret_cast<const fbs::ConfigList*>(table_); }
};

} // namespace zq
