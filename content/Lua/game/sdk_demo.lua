-- The SDK part: reads the client ids and logs in through the platform SDK,
-- then prints the user id it was given. Needs a device with the SDK; on one
-- without it the SDK never answers and nothing is printed after the start.
local cjson = require("cjson")

local SdkDemo = {}

function SdkDemo:Init()
    if not SDKAgent then
        print("SdkDemo: no SDK bridge in this host")
        return
    end
    SDKAgent.GetClientId(function(clientId)
        print("SdkDemo: client id " .. clientId)
    end)
    SDKAgent.GetAppId(function(appId)
        print("SdkDemo: app id " .. appId)
    end)
    SDKAgent.TryAutoLogin(function(answer)
        local ok, result = pcall(cjson.decode, answer)
        if not ok or type(result) ~= "table" or result.code == -1 then
            print("SdkDemo: automatic login failed")
            return
        end
        print("SdkDemo: logged in as user " .. tostring(SDKAgent.UserID))
        local params = ParamsBuilder():Append("step", "login")
        SDKAgent.GATrack(EventType.GAME, "sdk_demo_login", params)
    end)
    print("SdkDemo: asking the SDK")
end

if MGameMgr then MGameMgr:AddPart(SdkDemo) end
return SdkDemo
