-- The crowd part of the demo: 300 instanced soldiers (Character/crowd_soldier,
-- drawn by the crowd library from its baked asset) run in a block in front
-- of the main camera; every third attacks instead and every fifth plays at
-- double speed. Then the game's time stops while the crowd, told to ignore
-- the time scale, goes on; at the end the game's time runs again and the
-- crowd goes. The app's instancing console prints what was drawn each frame.
local CrowdDemo = {}

local CHARACTER = 7 -- ZqResMgr's resource type Character
local SOLDIER = "crowd_soldier"
local COUNT = 300
local PER_ROW = 10
local STOPPED_FRAMES = 10

function CrowdDemo:Init()
    if not EasyInstancingAnimatorLuaUser or not ZqResMgr or not ZqResMgr.Instance then
        print("[crowd] no crowd library in this host")
        return
    end
    ZqResMgr.Instance:LoadPrefabAsync(CHARACTER, SOLDIER, nil, function(template)
        coroutine.start(function() CrowdDemo.Play(template) end)
    end, function() print("[crowd] cannot load " .. SOLDIER) end)
end

function CrowdDemo.Play(template)
    local soldiers, users = {}, {}
    CrowdDemo.soldiers = soldiers
    for i = 0, COUNT - 1 do
        local s = GameObject.Instantiate(template)
        local row, column = math.floor(i / PER_ROW), i % PER_ROW
        s.transform.position = Vector3(column * 0.5 - 2.25, 0, 15 + row * 0.6)
        soldiers[#soldiers + 1] = s
        users[#users + 1] = s:GetComponent("EasyInstancingAnimatorLuaUser")
    end
    -- The users find their animators when they start.
    coroutine.step()
    for i, user in ipairs(users) do
        user:Play(i % 3 == 0 and "attack" or "run")
        if i % 5 == 0 then user:SetPlaySpeed(2) end
    end
    print(string.format("[crowd] %d soldiers run, every third attacks, every fifth at speed 2", COUNT))
    coroutine.wait(1)

    ZqUtil.SetGPUSkinningIgnoreTimeScale(true)
    CrowdDemo.scale = Time.timeScale
    Time.timeScale = 0
    print("[crowd] time scale 0, the crowd ignores it")
    for _ = 1, STOPPED_FRAMES do coroutine.step() end
    CrowdDemo.Release()
    coroutine.step()
    print("[crowd] the crowd is gone")
end

-- The game's time runs again and the soldiers go.
function CrowdDemo.Release()
    if CrowdDemo.scale then
        Time.timeScale = CrowdDemo.scale
        ZqUtil.SetGPUSkinningIgnoreTimeScale(false)
        CrowdDemo.scale = nil
    end
    for _, s in ipairs(CrowdDemo.soldiers or {}) do GameObject.Destroy(s) end
    CrowdDemo.soldiers = nil
end

-- Before the host replaces this state: the crowd goes with it and the time
-- it stopped runs again.
function CrowdDemo:Clear()
    CrowdDemo.Release()
end

MGameMgr:AddPart(CrowdDemo)
return CrowdDemo
