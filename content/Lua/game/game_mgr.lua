-- MGameMgr: the scripts' own game manager. The host's restarter calls
-- MGameMgr:ClearScene() and, one frame later, MGameMgr:Clear() before it
-- replaces the Lua state; MGameMgr:Restart() asks for such a restart.
MGameMgr = {parts = {}}

-- A part is a table with optional Init, ClearScene and Clear functions.
function MGameMgr:AddPart(part)
    self.parts[#self.parts + 1] = part
end

function MGameMgr:Init()
    for _, part in ipairs(self.parts) do
        if part.Init then part:Init() end
    end
end

function MGameMgr:ClearScene()
    print("MGameMgr: clearing the scene")
    for _, part in ipairs(self.parts) do
        if part.ClearScene then part:ClearScene() end
    end
end

function MGameMgr:Clear()
    print("MGameMgr: clearing the game state")
    for i = #self.parts, 1, -1 do
        local part = self.parts[i]
        if part.Clear then part:Clear() end
    end
    self.parts = {}
end

function MGameMgr:Restart()
    ZqLuaRestarter.Restart()
end
