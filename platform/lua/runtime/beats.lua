-- The per-frame beats, driven by the looper component from C++:
--   UpdateBeat(deltaTime, unscaledDeltaTime)       each frame, in the update phase
--   LateUpdateBeat(deltaTime, unscaledDeltaTime)   each frame, in the late-update phase
--   FixedUpdateBeat(fixedDeltaTime)                each fixed step
-- Time mirrors the engine's frame clock for the scripts.
UpdateBeat = event("UpdateBeat", true)
LateUpdateBeat = event("LateUpdateBeat", true)
FixedUpdateBeat = event("FixedUpdateBeat", true)
-- Internal: resumes the Lua-side routines (routine.lua) after UpdateBeat.
CoUpdateBeat = event("CoUpdateBeat", true)

Time = {deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0, time = 0, unscaledTime = 0, frameCount = 0}

zq.beats = {}

function zq.beats.update(deltaTime, unscaledDeltaTime)
    local t = Time
    t.deltaTime, t.unscaledDeltaTime = deltaTime, unscaledDeltaTime
    t.time = t.time + deltaTime
    t.unscaledTime = t.unscaledTime + unscaledDeltaTime
    t.frameCount = t.frameCount + 1
    UpdateBeat(deltaTime, unscaledDeltaTime)
    CoUpdateBeat(deltaTime, unscaledDeltaTime)
end

function zq.beats.lateUpdate()
    LateUpdateBeat(Time.deltaTime, Time.unscaledDeltaTime)
end

function zq.beats.fixedUpdate(fixedDeltaTime)
    Time.fixedDeltaTime = fixedDeltaTime
    FixedUpdateBeat(fixedDeltaTime)
end
