-- The script class of the demo stage's "Root": the scene manager runs it
-- when the scene is activated.
StageRoot = StageRoot or {}
StageRoot.__index = StageRoot

function StageRoot.New()
    return setmetatable({}, StageRoot)
end

function StageRoot:DoInit()
    print("ActorDemo: the stage's root runs in scene " .. tostring(self.sceneName))
end
