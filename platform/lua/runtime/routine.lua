-- Routines run by the beats, without a host component:
--   local co = coroutine.start(f, ...)   runs f at once up to its first wait
--   coroutine.wait(seconds)              inside: waits game time (Time.deltaTime)
--   coroutine.step([frames])             inside: waits that many frames (1)
--   coroutine.stop(co)                   ends a waiting routine
-- Routines on a host component (StartCoroutine, WaitForSeconds, ...) are the
-- C++ side's; see the routine host.
local create, resume, yield, running, status = coroutine.create, coroutine.resume, coroutine.yield,
    coroutine.running, coroutine.status
local logError = zq.logError

local waiting = {} -- co -> {seconds = s} or {frames = n}, with the order it began waiting
local seq = 0

local function step(co, ...)
    local ok, err = resume(co, ...)
    if not ok then
        waiting[co] = nil
        logError("routine: " .. tostring(err) .. "\n" .. debug.traceback(co))
    elseif status(co) == "dead" then
        waiting[co] = nil
    end
end

function coroutine.start(f, ...)
    local co = create(f)
    step(co, ...)
    return co
end

function coroutine.wait(seconds)
    local co = running()
    assert(co, "coroutine.wait outside a routine")
    seq = seq + 1
    waiting[co] = {seconds = seconds, seq = seq}
    return yield()
end

function coroutine.step(frames)
    local co = running()
    assert(co, "coroutine.step outside a routine")
    seq = seq + 1
    waiting[co] = {frames = frames or 1, seq = seq}
    return yield()
end

function coroutine.stop(co)
    waiting[co] = nil
end

CoUpdateBeat:Add(function(deltaTime)
    local ready = {}
    for co, w in pairs(waiting) do
        if w.frames then
            w.frames = w.frames - 1
            if w.frames <= 0 then ready[#ready + 1] = co end
        else
            w.seconds = w.seconds - deltaTime
            if w.seconds <= 0 then ready[#ready + 1] = co end
        end
    end
    table.sort(ready, function(a, b) return waiting[a].seq < waiting[b].seq end)
    for _, co in ipairs(ready) do
        if waiting[co] then
            waiting[co] = nil
            step(co)
        end
    end
end)

-- The waits of routines started with StartCoroutine on a host component.
function WaitForSeconds(seconds) return yield({zqwait = "seconds", seconds = seconds}) end
function WaitForSecondsRealtime(seconds) return yield({zqwait = "realtime", seconds = seconds}) end
function WaitForEndOfFrame() return yield({zqwait = "endofframe"}) end
-- The engine has no separate fixed-step wait for routines: the next frame.
function WaitForFixedUpdate() return yield({zqwait = "frame"}) end
function Yield(x) return yield(x) end
