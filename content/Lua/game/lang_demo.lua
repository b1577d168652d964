-- The localisation and preference part of the demo: reads texts from the
-- packaged language file and counts the runs on this device in the
-- preference store.
local LangDemo = {}

local VISITS = "demo_visits"

function LangDemo:Init()
    if not ZqLanguage or not ZqStorageTool then
        print("LangDemo: localisation or preferences are not bound in this host")
        return
    end
    local ok, err = pcall(ZqLanguage.Init, "en")
    if not ok then
        print("LangDemo: no language file: " .. tostring(err))
        return
    end
    print("LangDemo: " .. ZqLanguage.GetLang("Common", 1))
    print("LangDemo: hero 101 is " .. ZqLanguage.GetLang("Hero", 101))
    print("LangDemo: " .. ZqLanguage.GetServerWaitTime(5))

    local visits = ZqStorageTool.GetInt(VISITS, 0) + 1
    ZqStorageTool.SetInt(VISITS, visits)
    ZqStorageTool.SetString("default_language_code", ZqLanguage.langCode)
    ZqStorageTool.SaveData()
    local text = ZqLanguage.GetLangCustom("Demo_Visits"):gsub("%%1", tostring(ZqStorageTool.GetInt(VISITS, 0)))
    print("LangDemo: " .. text .. ", language " .. ZqStorageTool.GetString("default_language_code", "?"))
end

MGameMgr:AddPart(LangDemo)
return LangDemo
