-- The demo part: shows the beats running and events crossing between the
-- client and the scripts.
local cjson = require("cjson")

-- A beat line every few seconds, like the client's status line.
local REPORT_EVERY = 5
local Demo = {frames = 0, seconds = 0, nextReport = REPORT_EVERY}

local HELLO = ZqEventType.CORE_DEFAULT                 -- scripts -> bus -> scripts
local STATUS = ZqEventType.CORE_CONNECTION_STATUS      -- client -> scripts
local FOCUS = ZqEventType.APPLICATION_FOCUS            -- client -> scripts

function Demo:Update(deltaTime, unscaledDeltaTime)
    self.frames = self.frames + 1
    self.seconds = self.seconds + unscaledDeltaTime
    if self.seconds >= self.nextReport then
        self.nextReport = self.nextReport + REPORT_EVERY
        print(string.format("UpdateBeat: %d frames, %.1f s (last frame %.3f s, unscaled %.3f s)",
            self.frames, self.seconds, deltaTime, unscaledDeltaTime))
    end
end

function Demo.OnHello(value)
    print("Lua handler: event " .. HELLO .. " arrived with " .. tostring(value))
end

function Demo.OnStatus(value)
    print("Lua handler: connection status " .. tostring(value))
end

function Demo.OnFocus(focused)
    print("Lua handler: application focus " .. tostring(focused))
end

function Demo:Init()
    local bus = ZqEventMgr.Instance
    UpdateBeat:Add(self.Update, self)
    bus:Register(HELLO, Demo.OnHello)
    bus:Register(STATUS, Demo.OnStatus)
    bus:Register(FOCUS, Demo.OnFocus)
    -- A timer event through the client's bus, back into this script in 1 s.
    bus:SendTimerEvent(HELLO, cjson.encode({from = "Main.lua", frame = Time.frameCount}), 1, 1)
    print("Demo: listening to events " .. HELLO .. ", " .. STATUS .. " and " .. FOCUS)
end

function Demo:Clear()
    local bus = ZqEventMgr.Instance
    UpdateBeat:Remove(self.Update, self)
    bus:Unregister(HELLO, Demo.OnHello)
    bus:Unregister(STATUS, Demo.OnStatus)
    bus:Unregister(FOCUS, Demo.OnFocus)
end

MGameMgr:AddPart(Demo)
return Demo
