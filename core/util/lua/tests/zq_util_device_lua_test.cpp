/*
 * Runs the device, channel, platform and network functions of the ZqUtil Lua table against values
 * set beforehand on the engine or in ClientIdIntList. Each test builds its own Engine and
 * LuaState, registers the table, runs a chunk and compares what comes back. The obtained client id
 * is the exception: it is static state that outlives a test.
 */
#include "core/common/singleton_registry.h"
#include "core/util/client_id_int_list.h"
#include "core/util/lua/util_lua.h"
#include "platform/engine/engine.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(ZqUtilDeviceLua, DeviceInfoFillsTheScriptsTableFromTheSetFacts) {
    resetSingletons();
    Engine engine;
    auto& d = engine.device();
    d.deviceModel = "Phone X";
    d.deviceName = "kitchen";
    d.operatingSystem = "Android OS 13 / API-33";
    d.systemMemorySize = 5744;
    d.processorCount = 8;
    d.processorFrequency = 2841;
    d.graphicsDeviceName = "Mali-G78";
    d.graphicsDeviceType = "Vulkan";
    d.graphicsMemorySize = 2048;
    engine.screen().width = 1080;
    engine.screen().height = 2400;
    engine.screen().refreshRate = 90;
    lua::LuaState s;
    registerUtilLua(s);
    // Filled from inside a routine too: the table is written on the caller's thread.
    auto r = s.doString(R"(
        local info = {kept = "yes"}
        coroutine.wrap(function() ZqUtil.GetDeviceInfo(info) end)()
        local keys = {"deviceModel", "deviceName", "operatingSystem", "systemMemorySize", "processorCount",
                      "processorFrequency", "graphicsDeviceName", "graphicsDeviceType", "graphicsMemorySize",
                      "screenResolution", "kept"}
        local out = {}
        for i, k in ipairs(keys) do out[i] = k .. "=" .. tostring(info[k]) .. ":" .. type(info[k]) end
        local ok, err = pcall(ZqUtil.GetDeviceInfo, 5)
        return table.concat(out, ","), ok
    )");
    // The first result is the joined key=value:type text, the second is pcall's success flag for
    // the call with a number.
    ASSERT_EQ(r.size(), 2u);
    // The Lua type follows each value because concatenation would make the number 8 and the string
    // "8" look alike. The last entry shows that filling leaves a key the script had already set,
    // and screenResolution is put together from three screen fields: 1080, 2400 and 90.
    EXPECT_EQ(
        *r[0].asText(),
        "deviceModel=Phone X:string,deviceName=kitchen:string,operatingSystem=Android OS 13 / API-33:string,"
        "systemMemorySize=5744:number,processorCount=8:number,processorFrequency=2841:number,"
        "graphicsDeviceName=Mali-G78:string,graphicsDeviceType=Vulkan:string,graphicsMemorySize=2048:number,"
        "screenResolution=1080 x 2400 @ 90Hz:string,kept=yes:string");
    EXPECT_FALSE(r[1].asFlag(true)) << "a number is not a table";
}

TEST(ZqUtilDeviceLua, ChannelChecksAndConstantsFromLua) {
    resetSingletons();
    Engine engine;
    engine.application().targetFrameRate = 30;
    lua::LuaState s;
    registerUtilLua(s);
    struct Row {
        std::int32_t id;
        const char* want;
    };
    // The channel sets are nested, hardcore within joint within second entity, so the flags can
    // only turn true from left to right. Id 32615 is Hykb, which is in the widest set alone; 32297
    // is Vivo, which is in all three; 0 is the value before any id is obtained.
    for (Row row :
         {Row{32615, "false false true"}, Row{32297, "true true true"}, Row{0, "false false false"}}) {
        ClientIdIntList::Obtained = row.id;
        auto r = s.doString(R"(
            return tostring(ZqUtil.IsDomesticHardcoreChannelVersion()) .. " " ..
                   tostring(ZqUtil.IsDomesticJointChannelVersion()) .. " " ..
                   tostring(ZqUtil.IsDomesticTessaneSubjectVersion())
        )");
        EXPECT_EQ(*r[0].asText(), row.want) << row.id;
    }
    // Put back to 0 because the value is shared by the whole process and would otherwise leak into
    // later tests.
    ClientIdIntList::Obtained = 0;
    auto r = s.doString(R"(
        return ZqUtil.GetPlatformType(), ZqUtil.GetFrameState(), ZqUtil.GetAndroidOrIOSKeyboardHeight(true),
               ZqUtil.GetNetWorkConnectType(), ZqUtil.HasNetwork()
    )");
    EXPECT_EQ(r[0].asNumber(), 2);
    EXPECT_FALSE(r[1].asFlag(true));
    EXPECT_EQ(r[2].asNumber(), 300) << "the desktop platform";
    EXPECT_EQ(r[3].asNumber(), 2);
    EXPECT_TRUE(r[4].asFlag());
}

} // namespace
} // namespace zq
