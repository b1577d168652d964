-- The mini-game part of the demo, as the game hosts the pin-pull mini-game:
-- loads its play scene "MainGame", makes level 3, hands it over (9102) and
-- plays its win: a swipe across the rope drops the stone on the goblin, a
-- tap pulls the key pin; when the mini-game starts its battle (9103)
-- the pins are locked (9106) and a second later the battle is won (9104),
-- after which the hero walks on and opens the chest (9105). The scene goes
-- once the chest is open or the level ends (9101).
local MinigameDemo = {}

local SCENE = "MiniGame/MainGame"
local LEVEL = "MiniGame/level_03"
local GAME_OVER = 9101
local LOAD_LEVEL_SUCCESS = 9102
local TRIGGER_BATTLE = 9103
local BATTLE_END = 9104
local OPEN_CHEST = 9105
local OPEN_TOUCH = 9106
-- The level's win (as content/MiniGame/Input/level_03_win.json): a swipe
-- across the rope, then a tap on the key pin; times in seconds, world points.
local WIN = {
    {t = 0.5, press = {0.5, 1.3}}, {t = 0.54, move = {0.8, 1.3}}, {t = 0.58, move = {1.2, 1.3}},
    {t = 0.62, move = {1.5, 1.3}}, {t = 0.66, release = true},
    {t = 1.5, press = {0, -0.3}}, {t = 1.56, release = true},
}

function MinigameDemo:Init()
    local scenes = ZqSceneMgr and ZqSceneMgr.instance
    if not scenes or not ZqPrefabMgr or not Input then
        print("[minigame] no scene manager, templates or input scripts in this host")
        return
    end
    self.active = true
    local bus = ZqEventMgr.Instance
    bus:Register(GAME_OVER, MinigameDemo.OnGameOver)
    bus:Register(TRIGGER_BATTLE, MinigameDemo.OnBattle)
    bus:Register(OPEN_CHEST, MinigameDemo.OnChest)
    scenes:LoadScene(SCENE, function(root) MinigameDemo.OnScene(scenes, root) end, "minigame")
end

function MinigameDemo.OnScene(scenes, root)
    if not root then return end
    MinigameDemo.root = root
    scenes:SetActiveScene(SCENE, root.transform)
    print("[minigame] " .. SCENE .. " is up")
    ZqPrefabMgr.Instance:LoadPrefab(LEVEL, nil, MinigameDemo.OnLevel, function(name)
        print("[minigame] cannot make " .. tostring(name))
    end)
end

function MinigameDemo.OnLevel(info)
    MinigameDemo.level = info
    print("[minigame] " .. info.transRoot.gameObject.name .. " made, handed over")
    ZqEventMgr.Instance:SendEvent(LOAD_LEVEL_SUCCESS, info)
    -- The game's own camera may be the main one: the touches are placed on
    -- the screen through the mini-game's camera.
    local cam = MinigameDemo.root.transform:Find("Main Camera"):GetComponent("Camera")
    local events = {}
    for _, e in ipairs(WIN) do
        if e.release then
            events[#events + 1] = string.format('{"t": %g, "release": true}', e.t)
        else
            local kind = e.press and "press" or "move"
            local p = e.press or e.move
            local at = cam:WorldToScreenPoint(Vector3(p[1], p[2], 0))
            events[#events + 1] = string.format('{"t": %g, "%s": [%f, %f], "screen": true}', e.t, kind, at.x, at.y)
        end
    end
    Input.PlayScript('{"zq-input": 1, "events": [' .. table.concat(events, ", ") .. ']}')
end

function MinigameDemo.OnBattle()
    print("[minigame] " .. TRIGGER_BATTLE .. ": the battle starts, the pins are locked")
    local bus = ZqEventMgr.Instance
    bus:SendEvent(OPEN_TOUCH, 0)
    coroutine.start(function()
        coroutine.wait(1)
        print("[minigame] the battle is won: " .. BATTLE_END .. ", the pins are free")
        bus:SendEvent(OPEN_TOUCH, 1)
        bus:SendEvent(BATTLE_END)
    end)
end

function MinigameDemo.OnChest(at)
    print(string.format("[minigame] %d: the chest opens at (%.0f, %.0f) on the screen", OPEN_CHEST, at.x, at.y))
    MinigameDemo.Close()
end

function MinigameDemo.OnGameOver(result)
    print("[minigame] " .. GAME_OVER .. ": the level is over, result " .. tostring(result))
    MinigameDemo.Close()
end

-- The host lets the mini-game go a second after its last word.
function MinigameDemo.Close()
    if MinigameDemo.closing then return end
    MinigameDemo.closing = true
    coroutine.start(function()
        coroutine.wait(1)
        MinigameDemo:Clear()
        print("[minigame] the mini-game is closed")
    end)
end

function MinigameDemo:Clear()
    if not self.active then return end
    self.active = false
    local bus = ZqEventMgr.Instance
    bus:Unregister(GAME_OVER, MinigameDemo.OnGameOver)
    bus:Unregister(TRIGGER_BATTLE, MinigameDemo.OnBattle)
    bus:Unregister(OPEN_CHEST, MinigameDemo.OnChest)
    if self.level then ZqPrefabMgr.Instance:DestroyPrefab(self.level, true) end
    self.level = nil
    local scenes = ZqSceneMgr.instance
    if scenes then scenes:UnloadScene(SCENE, nil, nil, false) end
end

MGameMgr:AddPart(MinigameDemo)
return MinigameDemo
