-- The announcement board part of the demo. It asks for the board in English
-- and lets it open by itself; when the board opens after the start-up
-- download it walks the window as a player would: the second tab, an entry
-- folded, the toggle that keeps the board shut for the rest of the day, the
-- close button, then the loading screen's board button, which opens the
-- board again without its toggle, and close. On a later run that day the
-- board stays shut, which the first load's end tells.
local BoardDemo = {}

local SHOW = ZqEventType and ZqEventType.RG_CORE_SHOW_ANNOUNCEMENT          -- the board opens now
local BUTTON = ZqEventType and ZqEventType.RG_CORE_SHOW_ANNOUNCEMENT_BTN    -- a load has ended
local BOARD_BUTTON = "main/ui_root/LoadingView2(Clone)/MainPanel/_BtnAnnouncement"

local function tap(go, what)
    if not go or not EventSystem.current:ClickObject(go) then
        print("BoardDemo: nothing to tap for " .. what)
        return false
    end
    print("BoardDemo: tapped " .. what)
    return true
end

local function window()
    local board = ZqAnnouncementMgr.Instance
    return board and board.announcementPanel
end

function BoardDemo.Walk()
    WaitForSeconds(0.3)
    local panel = window()
    if not panel then
        print("BoardDemo: the board did not open")
        return
    end
    local root = panel.transform
    local strip = root:Find("Frame/TypeGroupRoot/TypeScroll/Viewport/TypeContentRoot")
    if strip.childCount < 2 then
        print("BoardDemo: the board has fewer than two tabs")
        return
    end
    tap(strip:GetChild(1):Find("ClickBgBtn").gameObject, "the second tab")
    WaitForSeconds(0.5)
    local rows = root:Find("Frame/SubScrollViewRoot/Viewport/SubContentRoot")
    -- The description comes first, then the first entry's heading.
    if rows.childCount > 1 then tap(rows:GetChild(1).gameObject, "the first entry's heading") end
    WaitForSeconds(0.3)
    tap(root:Find("Frame/TipsGroup/PopUpBtn").gameObject, "the toggle")
    WaitForSeconds(0.3)
    tap(root:Find("Frame/CloseBtn").gameObject, "close")
    WaitForSeconds(0.3)
    tap(GameObject.Find(BOARD_BUTTON), "the loading screen's board button")
    local waited = 0
    while not window() and waited < 10 do
        WaitForSecondsRealtime(0.1)
        waited = waited + 0.1
    end
    if not window() then
        print("BoardDemo: the board did not open again")
        return
    end
    WaitForSeconds(0.3)
    tap(window().transform:Find("Frame/CloseBtn").gameObject, "close")
    WaitForSeconds(0.3)
    print("BoardDemo: done")
end

function BoardDemo.OnShow()
    if BoardDemo.walking then return end
    BoardDemo.walking = true
    StartCoroutine(BoardDemo.Walk)
end

function BoardDemo.OnButton()
    -- The first load's end; a board that opened by itself came with it.
    if BoardDemo.walking or BoardDemo.told then return end
    BoardDemo.told = true
    print("BoardDemo: done (the board stayed shut)")
end

function BoardDemo:Init()
    if not ZqAnnouncementMgr or not ZqAnnouncementMgr.Instance or not ZqStorageTool or not EventSystem then
        print("BoardDemo: no announcement board in this host")
        return
    end
    ZqStorageTool.SetString("default_language_code", "en")
    ZqStorageTool.SetInt("AnnouncementLogin", 1)
    ZqStorageTool.SaveData()
    local bus = ZqEventMgr.Instance
    bus:Register(SHOW, BoardDemo.OnShow)
    bus:Register(BUTTON, BoardDemo.OnButton)
    self.registered = true
end

function BoardDemo:Clear()
    if not self.registered then return end
    local bus = ZqEventMgr.Instance
    bus:Unregister(SHOW, BoardDemo.OnShow)
    bus:Unregister(BUTTON, BoardDemo.OnButton)
    self.registered = false
end

MGameMgr:AddPart(BoardDemo)
return BoardDemo
