-- Multicast events for the scripts: event(name [, safe]) makes one.
--   ev:Add(func [, obj])       listen; func(obj, ...) when obj is given, else func(...)
--   ev:Remove(func [, obj])    stop listening (the first matching listener)
--   ev:CreateListener(func [, obj]) / ev:AddListener(l) / ev:RemoveListener(l)
--   ev(...)                    call every listener in the order they were added
-- Listeners added while the event runs are called from its next run on;
-- listeners removed while it runs are not called any more. A safe event
-- (the default) logs a listener's error and goes on with the next one.
--
-- Beside the listener objects (list) an event keeps each listener's function
-- and object in arrays of their own (funcs, objs, same order), which a run
-- walks: a frame's beat runs thousands of listeners, and reading them from
-- one table per listener cost a cache line each. The run reads a listener
-- object only when a listener was removed during that run.
local setmetatable, xpcall, pcall, select, traceback, type, error =
    setmetatable, xpcall, pcall, select, debug.traceback, type, error
local logError = zq.logError

-- What objs holds for a listener without an object.
local none = {}

local Event = {}
Event.__index = Event

function event(name, safe)
    return setmetatable({name = name or "event", safe = safe ~= false, list = {}, funcs = {}, objs = {},
                         running = 0, at = 0, removals = 0}, Event)
end

function Event:CreateListener(func, obj)
    if type(func) ~= "function" then
        error("event " .. self.name .. ": a listener needs a function", 3)
    end
    return {func = func, obj = obj, removed = false}
end

function Event:AddListener(l)
    local list = self.list
    local k = #list + 1
    list[k] = l
    self.funcs[k] = l.func
    local obj = l.obj
    if obj == nil then obj = none end
    self.objs[k] = obj
    l.removed = false
    return l
end

function Event:Add(func, obj)
    return self:AddListener(self:CreateListener(func, obj))
end

local function compact(self)
    local list, funcs, objs, j = self.list, self.funcs, self.objs, 0
    local n = #list
    for i = 1, n do
        local l = list[i]
        if not l.removed then
            j = j + 1
            list[j], funcs[j], objs[j] = l, funcs[i], objs[i]
        end
    end
    for i = j + 1, n do list[i], funcs[i], objs[i] = nil, nil, nil end
end

function Event:RemoveListener(l)
    if l and not l.removed then
        l.removed = true
        self.removals = self.removals + 1
        if self.running == 0 then compact(self) end
    end
end

function Event:Remove(func, obj)
    local list = self.list
    for i = 1, #list do
        local l = list[i]
        if not l.removed and l.func == func and l.obj == obj then
            self:RemoveListener(l)
            return true
        end
    end
    return false
end

function Event:Count()
    local n = 0
    for _, l in ipairs(self.list) do
        if not l.removed then n = n + 1 end
    end
    return n
end

function Event:Clear()
    for _, l in ipairs(self.list) do l.removed = true end
    self.removals = self.removals + 1
    if self.running == 0 then self.list, self.funcs, self.objs = {}, {}, {} end
end

-- Runs the listeners from..n, noting in self.at which one is under way, so
-- that a safe run that stopped at an error goes on after it. One protected
-- call covers the whole run, not one per listener, and up to three arguments
-- travel as plain values (the beats have one or two), which LuaJIT compiles
-- into the loop; more go on as varargs.
local function runFixed(self, from, n, argc, a, b, c)
    local list, funcs, objs, removals = self.list, self.funcs, self.objs, self.removals
    for i = from, n do
        if self.removals == removals or not list[i].removed then
            self.at = i
            local f, obj = funcs[i], objs[i]
            if obj ~= none then
                if argc == 2 then f(obj, a, b)
                elseif argc == 1 then f(obj, a)
                elseif argc == 0 then f(obj)
                else f(obj, a, b, c) end
            else
                if argc == 2 then f(a, b)
                elseif argc == 1 then f(a)
                elseif argc == 0 then f()
                else f(a, b, c) end
            end
        end
    end
end

local function runVarargs(self, from, n, ...)
    local list, funcs, objs, removals = self.list, self.funcs, self.objs, self.removals
    for i = from, n do
        if self.removals == removals or not list[i].removed then
            self.at = i
            local obj = objs[i]
            if obj ~= none then
                funcs[i](obj, ...)
            else
                funcs[i](...)
            end
        end
    end
end

local function runFrom(self, from, n, ...)
    local argc = select("#", ...)
    if argc <= 3 then return runFixed(self, from, n, argc, ...) end
    return runVarargs(self, from, n, ...)
end

Event.__call = function(self, ...)
    local n = #self.list
    local outer = self.at -- a nested run of the same event gives it back
    local removals = self.removals
    self.running = self.running + 1
    if self.safe then
        local from = 1
        while from <= n do
            local ok, err = xpcall(runFrom, traceback, self, from, n, ...)
            if ok then break end
            logError("event " .. self.name .. ": " .. tostring(err))
            from = self.at + 1
        end
    else
        local ok, err = pcall(runFrom, self, 1, n, ...)
        if not ok then
            self.at = outer
            self.running = self.running - 1
            if self.running == 0 and self.removals ~= removals then compact(self) end
            error(err, 0)
        end
    end
    self.at = outer
    self.running = self.running - 1
    -- Only a run that saw a removal has anything to drop.
    if self.running == 0 and self.removals ~= removals then compact(self) end
end
