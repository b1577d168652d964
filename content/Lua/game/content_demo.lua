-- The content part of the demo: loads the panel template by its address
-- through the asset facade, makes one copy of it in the scene, then gives
-- the copy and the load's hold back. A sound from the same catalog shows a
-- second kind of asset.
local ContentDemo = {}

local UI = 1
local SOUND = 4
local PANEL = "demo_panel"

local function holders(address)
    return AddressableAssetManager.CountOf(address)
end

function ContentDemo:Init()
    if not ZqResMgr or not ZqResMgr.Instance then
        print("ContentDemo: no asset facade in this host")
        return
    end
    local res = ZqResMgr.Instance
    local address = ZqResMgr.GetResPathByTypeAndName(UI, PANEL)
    local failed = function(what) print("ContentDemo: cannot load " .. what) end
    res:LoadPrefabAsync(UI, PANEL, nil, function(template)
        print("ContentDemo: loaded " .. address .. " (" .. holders(address) .. " holder)")
        local copy = GameObject.Instantiate(template)
        local children = copy.transform and copy.transform.childCount or 0
        print("ContentDemo: instantiated " .. copy.name .. " with " .. children .. " children")
        GameObject.Destroy(copy)
        res:Unload(UI, PANEL)
        print("ContentDemo: released " .. address .. " (" .. holders(address) .. " holders)")
    end, failed)
    res:LoadAsset(SOUND, "demo_click", nil, function(clip)
        print("ContentDemo: sound " .. clip.name .. " is an " .. clip.kind)
        res:Unload(SOUND, "demo_click")
    end, failed)
end

MGameMgr:AddPart(ContentDemo)
return ContentDemo
