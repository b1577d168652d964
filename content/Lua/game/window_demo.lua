-- The window part of the demo: opens the demo window, over a blurred
-- background, through the window manager, and once it is up clicks its
-- button through the event system,
-- as a finger would; the window's own class answers and closes it.
local WindowDemo = {}

local NAME = "demo_window"

function WindowDemo:Init()
    local mgr = ZqUIMgr and ZqUIMgr.Instance
    if not mgr or not EventSystem or not EventSystem.current then
        print("[demo] no window manager in this host")
        return
    end
    -- Over a blurred picture of the screen (the graphics demo shows the capture).
    mgr:InitConfig({{name = NAME, needBlurBg = true}})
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
