-- The battle part of the demo: puts the demo battle scene up, plays the
-- recorded battle in Battle/demo.replay through the battle core, tells what
-- the battle sends the scripts ("[battle] ...", damage and pop-up texts
-- among them, and the health bars a buff hides), ends the battle when the replay is over and starts the
-- collector again, which a battle's start leaves stopped.
local BattleDemo = {}

local PREFAB = 9 -- ZqResMgr's resource type Prefab
local SCENE = "Battle/demo_battle"
local REPLAY = "Battle/demo.replay"
local STORYLINE_START = 5001
local BATTLE_HP_DATA = 3003
local BATTLE_HP_TEXT = 3007
local BATTLE_POPUP_TEXT = 3008
local BATTLE_HP_HIDE = 3021
local BATTLE_RESULT = 4003
local BATTLE_RESULT_OVER = 4004
local UPDATE_BATTLE_SCENE_CAMERA = 2900
local BATTLE_CAMERA = 2
local WIN = 1

local function wait(frames)
    for _ = 1, frames do coroutine.step() end
end

function BattleDemo.OnStart()
    print("[battle] the battle starts")
end

function BattleDemo.OnHealth(hp)
    print(string.format("[battle] health of camp %d position %d: %.2f", hp[1], hp[2], hp[3]))
end

function BattleDemo.OnDamageText(text)
    local p = text[1]
    print(string.format("[battle] damage %s type %d at (%.2f, %.2f, %.2f)", text[2], text[3], p.x, p.y, p.z))
end

function BattleDemo.OnPopupText(text)
    print(string.format("[battle] popup text %d image %d colour %d for %g s", text[2], text[5], text[3], text[4]))
end

function BattleDemo.OnHpBar(bar)
    print(string.format("[battle] hp bar %s camp %d index %d", bar[3] and "hidden" or "shown", bar[1], bar[2]))
end

function BattleDemo.OnOver(result)
    print("[battle] the battle is over: result " .. tostring(result))
    collectgarbage("restart")
    print("[battle] the Lua collector runs again")
end

function BattleDemo:Init()
    if not BattleCore or not WorldSceneMgr or not ZqResMgr or not ZqResMgr.Instance then
        print("[battle] no battle core in this host")
        return
    end
    self.active = true
    local bus = ZqEventMgr.Instance
    bus:Register(STORYLINE_START, BattleDemo.OnStart)
    bus:Register(BATTLE_HP_DATA, BattleDemo.OnHealth)
    bus:Register(BATTLE_HP_TEXT, BattleDemo.OnDamageText)
    bus:Register(BATTLE_POPUP_TEXT, BattleDemo.OnPopupText)
    bus:Register(BATTLE_HP_HIDE, BattleDemo.OnHpBar)
    bus:Register(BATTLE_RESULT_OVER, BattleDemo.OnOver)
    ZqResMgr.Instance:LoadPrefabAsync(PREFAB, SCENE, nil, function(template)
        BattleDemo.scene = GameObject.Instantiate(template)
        -- The battle camera is set up: the scene's root component adds the
        -- display component, which records the battle.
        bus:SendEvent(UPDATE_BATTLE_SCENE_CAMERA, BATTLE_CAMERA)
        coroutine.start(BattleDemo.Play)
    end, function() print("[battle] cannot load " .. SCENE) end)
end

function BattleDemo.Play()
    local text = FileUtils.LoadStringFromFileSync(REPLAY)
    if not text then
        print("[battle] no replay " .. REPLAY)
        return
    end
    local records, frames = BattleCore.LoadReplay(text)
    print(string.format("[battle] replay %s: %d records over %d frames", REPLAY, records, frames))
    BattleCore.Play()
    repeat
        wait(1)
        local _, more = BattleCore.Frame()
    until not more
    wait(2)
    ZqEventMgr.Instance:SendEvent(BATTLE_RESULT, WIN)
end

-- Before the host replaces this state: the battle and its handlers go with it.
function BattleDemo:Clear()
    if not self.active then return end
    self.active = false
    BattleCore.Stop()
    local bus = ZqEventMgr.Instance
    bus:Unregister(STORYLINE_START, BattleDemo.OnStart)
    bus:Unregister(BATTLE_HP_DATA, BattleDemo.OnHealth)
    bus:Unregister(BATTLE_HP_TEXT, BattleDemo.OnDamageText)
    bus:Unregister(BATTLE_POPUP_TEXT, BattleDemo.OnPopupText)
    bus:Unregister(BATTLE_HP_HIDE, BattleDemo.OnHpBar)
    bus:Unregister(BATTLE_RESULT_OVER, BattleDemo.OnOver)
    -- The scene's root component tears the battle down as the scene goes.
    if self.scene then GameObject.Destroy(self.scene) else WorldSceneMgr.Dispose(0) end
    self.scene = nil
end

MGameMgr:AddPart(BattleDemo)
return BattleDemo
