-- Multicast events for the scripts: event(name [, safe]) makes one.
--   ev:Add(func [, obj])       listen; func(obj, ...) when obj is given, else func(...)
--   ev:Remove(func [, obj])    stop listening (the first matching listener)
--   ev:CreateListener(func [, obj]) / ev:AddListener(l) / ev:RemoveListener(l)
--   ev(...)                    call every listener in the order they were added
-- Listeners added while the event runs are called from its next run on;
-- listeners removed while it runs are not called any more. A safe event
-- (the default) logs a listener's error and goes on with the next one.
local setmetatable, xpcall, traceback, type, error = setmetatable, xpcall, debug.traceback, type, error
local logError = zq.logError

local Event = {}
Event.__index = Event

function event(name, safe)
    return setmetatable({name = name or "event", safe = safe ~= false, list = {}, running = 0}, Event)
end

function Event:CreateListener(func, obj)
    if type(func) ~= "function" then
        error("event " .. self.name .. ": a listener needs a function", 3)
    end
    return {func = func, obj = obj}
end

function Event:AddListener(l)
    local list = self.list
    list[#list + 1] = l
    l.removed = nil
    return l
end

function Event:Add(func, obj)
    return self:AddListener(self:CreateListener(func, obj))
end

local function compact(self)
    local list, j = self.list, 0
    local n = #list
    for i = 1, n do
        local l = list[i]
        if not l.removed then
            j = j + 1
            list[j] = l
        end
    end
    for i = j + 1, n do list[i] = nil end
end

function Event:RemoveListener(l)
    if l and not l.removed then
        l.removed = true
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
    if self.running == 0 then self.list = {} end
end

local function call(l, ...)
    if l.obj ~= nil then return l.func(l.obj, ...) end
    return l.func(...)
end

Event.__call = function(self, ...)
    local list = self.list
    local n = #list
    self.running = self.running + 1
    for i = 1, n do
        local l = list[i]
        if not l.removed then
            if self.safe then
                local ok, err = xpcall(call, traceback, l, ...)
                if not ok then logError("event " .. self.name .. ": " .. tostring(err)) end
            else
                local ok, err = pcall(call, l, ...)
                if not ok then
                    self.running = self.running - 1
                    error(err, 0)
                end
            end
        end
    end
    self.running = self.running - 1
    if self.running == 0 then compact(self) end
end
