-- The window part of the demo: opens the demo window through the window
-- manager, and once it is up clicks its button through the event system,
-- as a finger would; the window's own class answers and closes it.
local WindowDemo = {}

local NAME = "demo_window"

function WindowDemo:Init()
    local mgr = ZqUIMgr and ZqUIMgr.Instance
    if not mgr or not EventSystem or not EventSystem.current then
        print("[demo] no window manager in this host")
        return
    end
    mgr:InitConfig({{name = NAME}})
    mgr:CreateUI(NAME, nil, nil, function(instance)
        local button = instance.transRoot:Find("btn_ok")
        if not EventSystem.current:ClickObject(button.gameObject) then
            print("[demo] window " .. NAME .. " has no button to click")
        end
    end, function(path)
        print("[demo] window " .. NAME .. " failed to load: " .. tostring(path))
    end)
end

MGameMgr:AddPart(WindowDemo)
return WindowDemo
