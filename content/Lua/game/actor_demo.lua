-- The actors part of the demo: loads the stage scene, activates it, puts the
-- knight (model 1001) on its "stage", plays "attack" (its slash and hit
-- effects, its sounds) while the battle camera shakes, plays "dead" (the
-- dissolve of its row), gives the knight back to the pool and takes the same
-- record again, clears the pool and unloads the scene. The client's console
-- shows what the animations did as "world: " lines.
local ActorDemo = {}

local SCENE = "demo_stage"
local KNIGHT = 1001

local function wait(frames)
    for _ = 1, frames do coroutine.step() end
end

function ActorDemo:Init()
    local scenes = ZqSceneMgr and ZqSceneMgr.instance
    if not scenes or not ZqActorMgr then
        print("ActorDemo: no scene or actor manager in this host")
        return
    end
    scenes:LoadScene(SCENE, function(root) ActorDemo.OnStage(scenes, root) end, "demo")
end

function ActorDemo.OnStage(scenes, root)
    print("ActorDemo: " .. SCENE .. " loaded, its root active " .. tostring(root.activeSelf))
    -- The scene's lightmaps are the last ones of the engine's list: announce where they begin.
    local count = root:GetComponent("ZqSceneLightmapCtrl").lightmapCount
    local start = ZqUtil.GetCurSceneStartLightmapIndex(ZqUtil.GetFirstLightmapTex(count))
    ZqUtil.SetGlobalStartLightmapIndex(start)
    print("ActorDemo: " .. SCENE .. " brings " .. count .. " lightmap(s) from index " .. start)
    scenes:SetActiveScene(SCENE)
    local stage = root.transform:Find("stage")
    local actors = ZqActorMgr.instance
    local knight = actors:CreateActor(KNIGHT, false, false, false)
    knight:SetParent(stage, false, Vector3(0, 0, 2), Vector3(0, 180, 0), 1)
    knight:SetCallback(function(loader)
        print("ActorDemo: " .. loader.resName .. " stands on " .. loader.transRoot.parent.name)
        coroutine.start(function() ActorDemo.Play(scenes, actors, loader) end)
    end)
end

function ActorDemo.Play(scenes, actors, knight)
    knight:PlayAnim("attack", 0, 0)
    ZqUtil.CameraSKShake(1, false)
    wait(8)
    knight:PlayAnim("dead", 0, 0)
    wait(12)
    print(string.format("ActorDemo: %s played attack and dead, %.1f s left in its state", knight.resName,
        knight:GetCurAnimLeftTime()))
    actors:DestroyActor(knight)
    print("ActorDemo: parked " .. knight.resName .. ", active " .. tostring(knight.transRoot.gameObject.activeSelf))
    local again = actors:CreateActor(KNIGHT, false, false, false)
    print("ActorDemo: the pool gave the same record back " .. tostring(again == knight))
    actors:DestroyActor(again)
    actors:ClearActorPool()
    wait(10)
    print("ActorDemo: the pool let " .. knight.resName .. " go " .. tostring(knight.transRoot == nil))
    scenes:UnloadScene(SCENE, function() print("ActorDemo: " .. SCENE .. " unloaded") end)
end

MGameMgr:AddPart(ActorDemo)
return ActorDemo
