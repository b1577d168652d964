-- The land part of the demo: loads the land scene (fog of war with its area
-- shapes, two grass groups, a cloud, a furred prop, a mirror, a global
-- volume), opens areas 3 and 7, selects 7, cancels the selection, switches
-- the fog feature and both grass groups off, then unloads the scene and
-- switches the fog back on. The client's console shows what the renderer
-- drew ("render: ...") and what the fog mask holds ("fog: open ...").
local LandDemo = {}

local SCENE = "demo_land"
local GROUPS = {"Grass/Group1", "Grass/Group2"}

local function wait(frames)
    for _ = 1, frames do coroutine.step() end
end

function LandDemo:Init()
    local scenes = ZqSceneMgr and ZqSceneMgr.instance
    if not scenes or not ZqUtil or not ZqUtil.ClearLandFog then
        print("LandDemo: no scene manager or land fog in this host")
        return
    end
    scenes:LoadScene(SCENE, function(root)
        print("LandDemo: " .. SCENE .. " loaded")
        scenes:SetActiveScene(SCENE)
        coroutine.start(function() LandDemo.Play(scenes, root) end)
    end, "land")
end

function LandDemo.Play(scenes, root)
    wait(3)
    print("LandDemo: clear 3 7")
    ZqUtil.ClearLandFog({3, 7})
    wait(4)
    print("LandDemo: select 7")
    ZqUtil.SelectLandFog(7)
    wait(3)
    print("LandDemo: cancel the selection")
    ZqUtil.CancelSelectLandFog()
    wait(3)
    print("LandDemo: FogOfWar and the grass off")
    ZqUtil.SetRenderFeature("FogOfWar", false)
    for _, path in ipairs(GROUPS) do
        ZqUtil.OpenGpuInstancGrass(root.transform:Find(path), false)
    end
    wait(3)
    scenes:UnloadScene(SCENE, function()
        ZqUtil.SetRenderFeature("FogOfWar", true)
        print("LandDemo: " .. SCENE .. " unloaded")
    end)
end

MGameMgr:AddPart(LandDemo)
return LandDemo
