-- The scenery part of the demo: loads the scenery stage, plays its route on
-- the map canvas (two waypoints at once, then two more growing), and sends
-- the two curve objects along their curves, printing when each starts and
-- arrives.
local SceneryDemo = {}

local SCENE = "scenery_stage"
local ROUTE = "demo_route"

function SceneryDemo:Init()
    local scenes = ZqSceneMgr and ZqSceneMgr.instance
    if not scenes or not ZqLineRenderer or not ZqBezierFxCurve then
        print("SceneryDemo: no scene manager, route lines or curves in this host")
        return
    end
    scenes:LoadScene(SCENE, function(root) SceneryDemo.OnStage(scenes, root) end, "scenery")
end

function SceneryDemo.OnStage(scenes, root)
    scenes:SetActiveScene(SCENE)
    local route = root.transform:Find("Map"):GetComponent("ZqLineRenderer")
    route:UpdateStopIndex(ROUTE, 2)
    route:Play(ROUTE, 0)
    route:UpdateStopIndex(ROUTE, 4)
    local curves = root.transform:Find("Curves"):GetComponent("ZqBezierFxCurve")
    curves:StartPlayFxAni(function(i) print("[demo] curve object " .. i .. " started") end,
                          function(i) print("[demo] curve object " .. i .. " arrived") end)
end

MGameMgr:AddPart(SceneryDemo)
return SceneryDemo
