-- The preview client's start script: the scripts' own event table and sender,
-- the notices the desktop tool's snippets send, the delivered scripts once an
-- update is done, and the windows the loading screen asks for.
EVENT = EVENT or {}
EVENT.PREFAB_DATANOTICE = "PREFAB_DATANOTICE"

MUtil = MUtil or {}
local listeners = {}
function MUtil.AddListener(id, fn)
    listeners[id] = listeners[id] or {}
    table.insert(listeners[id], fn)
end
function MUtil.SendEvent(id, ...)
    for _, fn in ipairs(listeners[id] or {}) do fn(...) end
end

MUtil.AddListener(EVENT.PREFAB_DATANOTICE, function(value)
    print("PrefabSysBattleMain: notice " .. tostring(value))
end)

local socket = require("socket.core")
print("PrefabSysBattleMain: the preview scripts start (socket " .. tostring(socket._VERSION) .. ")")

-- 9004: the update is done; the delivered scripts are read afresh.
ZqEventMgr.Instance:Register(9004, function()
    package.loaded["preview/Hello"] = nil
    local ok, result = pcall(require, "preview/Hello")
    if ok then
        print("PrefabSysBattleMain: preview/Hello gave " .. tostring(result))
    else
        print("PrefabSysBattleMain: preview/Hello is not there: " .. tostring(result))
    end
end)

-- 9005: the loading screen asks for a window by name.
ZqEventMgr.Instance:Register(9005, function(name)
    print("PrefabSysBattleMain: open the window " .. tostring(name))
    if ZqUIMgr.Instance then ZqUIMgr.Instance:CreateUI(tostring(name)) end
end)
