-- The media part of the demo: plays the sound-table row of "demo_click" by
-- id, takes the demo effect from the pool, prints how long it plays,
-- releases it and takes it again (the same object comes back), then
-- records a second of voice from the stand-in microphone and plays it back
-- from its text. The app's media console prints each play as it happens.
local MediaDemo = {}

local CLICK = 2006
local FX = "demo_fx"

function MediaDemo:Init()
    local sound, fxMgr = ZqSoundMgr and ZqSoundMgr.instance, ZqFxMgr and ZqFxMgr.Instance
    if not sound or not fxMgr then
        print("[demo] no sound or effect manager in this host")
        return
    end
    ZqUtil.PlaySfx(CLICK)
    coroutine.start(function()
        local fx = fxMgr:CreateFxFromPool(FX)
        for _ = 1, 30 do
            if fx.transRoot then break end
            coroutine.step()
        end
        if not fx.transRoot then
            print("media: fx " .. FX .. " did not load")
            return
        end
        local root = fx.transRoot
        print(string.format("media: fx %s taken from the pool, plays %g s", FX, ZqUtil.getParticleDuration(root)))
        fxMgr:DestroyFx(fx)
        print("media: fx " .. FX .. " parked")
        local again = fxMgr:CreateFxFromPool(FX)
        print("media: fx " .. FX .. " taken again, " .. (again.transRoot == root and "the same object" or "a new object"))
        fxMgr:DestroyFx(again)

        if not sound:HasMic() then
            print("media: no microphone")
            return
        end
        sound:StartRecord()
        coroutine.wait(1)
        sound:StopRecord()
        local text = sound:GetBase64String()
        print("media: voice recorded, " .. (text and (#text .. " characters") or "nothing"))
        sound:PlayRecord(text)
    end)
end

MGameMgr:AddPart(MediaDemo)
return MediaDemo
