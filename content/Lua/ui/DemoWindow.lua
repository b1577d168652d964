-- The demo window's class: the window template's ZqLuaBehavior makes one
-- instance per open window and forwards the window's life to it.
DemoWindow = DemoWindow or {}
DemoWindow.__index = DemoWindow

local NAME = "demo_window"

function DemoWindow.New()
    -- The window plays one of its opening sounds (sound-table ids) as it starts.
    return setmetatable({openSoundList = {2006}}, DemoWindow)
end

function DemoWindow:DoInit()
    self.title = self.transform:Find("title"):GetComponent("Text").text
    ZqLuaEvent.AddBtnClick(self.transform:Find("btn_ok"), DemoWindow.OnOk, self)
    ZqLuaEvent.AddBtnClick(self.transform:Find("btn_back"), DemoWindow.OnBack, self)
end

function DemoWindow:OnFinishedCreateUI()
    print("[demo] window " .. NAME .. " opened: \"" .. self.title .. "\"")
end

function DemoWindow:OnOk()
    print("[demo] window " .. NAME .. ": btn_ok clicked")
    ZqUIMgr.Instance:RemoveUI(NAME)
end

-- Counted on the class, so the tutorial step can tell whether a touch
-- outside its hole got through.
function DemoWindow:OnBack()
    DemoWindow.backClicks = (DemoWindow.backClicks or 0) + 1
    print("[demo] window " .. NAME .. ": btn_back clicked")
end

function DemoWindow:DoDestroy()
    ZqLuaEvent.RemoveBtnClick(self.transform:Find("btn_ok"))
    ZqLuaEvent.RemoveBtnClick(self.transform:Find("btn_back"))
    print("[demo] window " .. NAME .. " closed")
end
