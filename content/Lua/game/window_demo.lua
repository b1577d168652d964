-- The window part of the demo: opens the demo window, over a blurred
-- background, through the window manager, and once it is up plays a
-- tutorial step (its mask holes itself over btn_ok and catches a touch on
-- btn_back), then clicks btn_ok through the event system, as a finger
-- would; the window's own class answers and closes it.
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
        -- A frame later, once the window's controls have started (the
        -- press effect listens from its start on).
        StartCoroutine(function()
            WaitForSeconds(0.05)
            local root = instance.transRoot
            local button = root:Find("btn_ok")
            WindowDemo:Tutorial(root, button)
            if not EventSystem.current:ClickObject(button.gameObject) then
                print("[demo] window " .. NAME .. " has no button to click")
            end
        end)
    end, function(path)
        print("[demo] window " .. NAME .. " failed to load: " .. tostring(path))
    end)
end

-- A tutorial step: the mask holes itself over btn_ok, so a touch on
-- btn_back is caught by the mask while btn_ok still takes its click.
function WindowDemo:Tutorial(root, button)
    local maskNode = root:Find("mask")
    local back = root:Find("btn_back")
    if not maskNode or not back then
        print("[demo] window " .. NAME .. " has no tutorial mask")
        return
    end
    local mask = maskNode:GetComponent("ZqUIHighlightMask")
    mask:SetTarget(button:GetComponent("RectTransform"), false, 10)
    local before = DemoWindow and DemoWindow.backClicks or 0
    EventSystem.current:ClickObject(back.gameObject)
    local after = DemoWindow and DemoWindow.backClicks or 0
    local hole = mask.maskRectSP
    print(string.format("[demo] tutorial mask: hole %d %d %d %d, btn_back %s", hole.x, hole.y, hole.width,
                        hole.height, after == before and "caught" or "got through"))
end

MGameMgr:AddPart(WindowDemo)
return WindowDemo
