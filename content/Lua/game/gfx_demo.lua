-- The graphics part of the demo: picks the device's quality level, shows
-- what the demo window's blurred background capture drew (the window
-- demo opens it with needBlurBg), and, once the window has closed, that
-- every temporary render texture went back to the pool.
local GfxDemo = {}

local WINDOW = "demo_window"

function GfxDemo:Init()
    local gfx = ZqGfxMgr and ZqGfxMgr.instance
    if not gfx then
        print("[demo] no graphics manager in this host")
        return
    end
    gfx:InitQulaityLevelByGetDeviceInfo()
    print(string.format("gfx: quality level %d (%s), effect bits %d, resolution %dx%d (%.2f)", gfx.qualityLevel,
        QualitySettings.names[QualitySettings.GetQualityLevel() + 1], gfx.gfxEffectTypeFlag,
        math.floor(gfx.srcScreenWidth * gfx.resolutionRate), math.floor(gfx.srcScreenHeight * gfx.resolutionRate),
        gfx.resolutionRate))
    local bus = ZqEventMgr.Instance
    bus:Register(ZqEventType.CORE_CREATE_UI_EFFECT_FINISHED, GfxDemo.OnWindowCreated)
    bus:Register(ZqEventType.CORE_REMOVE_UI_FINISHED, GfxDemo.OnWindowRemoved)
end

-- The capture ran in the frame before the window opened, the last one drawn.
function GfxDemo.OnWindowCreated(name)
    if name ~= WINDOW then return end
    local blits = RenderPipeline.LastFrameCommands("Blit")
    if #blits == 0 then
        print("gfx: no capture was recorded for " .. WINDOW)
        return
    end
    local passes, algorithm = 0, "copy"
    for _, b in ipairs(blits) do
        if b.passName ~= "" then
            passes = passes + 1
            algorithm = b.passName
        end
    end
    local first, last = blits[1], blits[#blits]
    local record = ZqUIMgr.Instance:GetUIByName(WINDOW)
    local bg = record and record.transRoot.childCount > 0 and record.transRoot:GetChild(0)
    local size = bg and bg:GetComponent("RectTransform").sizeDelta
    GfxDemo.background = bg and bg.gameObject
    print(string.format("gfx: blur %s %d pass %dx%d -> %dx%d, %s %dx%d", algorithm, passes, first.sourceWidth,
        first.sourceHeight, last.destinationWidth, last.destinationHeight, bg and bg.gameObject.name or "no background",
        size and size.x or 0, size and size.y or 0))
end

-- The window's root goes at the end of a frame, its background's picture
-- with it: the balance is read once the background is gone.
function GfxDemo.OnWindowRemoved(name)
    if name ~= WINDOW then return end
    local bg = GfxDemo.background
    GfxDemo.background = nil
    coroutine.start(function()
        for _ = 1, 30 do
            if not bg or IsNull(bg) then break end
            coroutine.step()
        end
        print("gfx: pool balance " .. RenderTexture.temporaryBalance)
    end)
end

function GfxDemo:Clear()
    local bus = ZqEventMgr.Instance
    bus:Unregister(ZqEventType.CORE_CREATE_UI_EFFECT_FINISHED, GfxDemo.OnWindowCreated)
    bus:Unregister(ZqEventType.CORE_REMOVE_UI_FINISHED, GfxDemo.OnWindowRemoved)
end

MGameMgr:AddPart(GfxDemo)
return GfxDemo
