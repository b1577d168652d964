-- The list part of the demo: opens the window "demo_list", whose recycling
-- list takes 10,000 rows; once it is filled, drags it three rows up through
-- the event system as a finger would, jumps to row 5000 and then to the end,
-- reporting the rows in view after each step, and counts down 3 s with the
-- tag 7, whose end comes back as event 4501.
local ListDemo = {}

local NAME = "demo_list"
local TAG = 7
-- The window's canvas is 1080 x 1920 units, scaled to the screen, whose
-- pixels the drag is given in (the graphics settings may have lowered the
-- resolution). The list's rows are 100 high from its top edge at 1460; the
-- drag starts in the middle of the fifth row, 40 + 200 units from the left edge.
local DRAG_X, DRAG_Y, ROW, CANVAS_HEIGHT = 240, 1010, 100, 1920

local function pixelsPerUnit()
    local node = ZqUIMgr.Instance.uiCamera
    local cam = node and node:GetComponent("Camera")
    return cam and cam.pixelHeight / CANVAS_HEIGHT or 1
end

function ListDemo:Init()
    local mgr = ZqUIMgr and ZqUIMgr.Instance
    if not mgr or not EventSystem or not EventSystem.current or not ZqLoopScrollView then
        print("[demo] no list view in this host")
        return
    end
    self.onEnd = function(tag)
        print("[demo] countdown " .. ZqEventType.COUNTDOWN_FINISHT .. " tag " .. tostring(tag))
    end
    ZqEventMgr.Instance:Register(ZqEventType.COUNTDOWN_FINISHT, self.onEnd)
    mgr:InitConfig({{name = NAME, forbidOtherUITouch = false}})
    mgr:CreateUI(NAME, self, nil, nil, function(path)
        print("[demo] window " .. NAME .. " failed to load: " .. tostring(path))
    end)
end

-- The window's first fill is done: the steps follow, one a frame, each
-- reported in the frame after it (a jump reaches the list from the scroll
-- view's late update).
function ListDemo:OnFilled(window)
    self.window = window
    window:Report()
    self.step = 1
    UpdateBeat:Add(self.Update, self)
end

function ListDemo:Update()
    local w, step = self.window, self.step
    self.step = step + 1
    if step == 1 then
        local k = pixelsPerUnit()
        EventSystem.current:Drag(DRAG_X * k, DRAG_Y * k, DRAG_X * k, (DRAG_Y + 3 * ROW) * k, 6)
    elseif step == 2 then
        w:Report()
        w.list:JumpToIndex(5000)
    elseif step == 3 then
        w:Report()
        w.list:JumpToEnd()
    elseif step == 4 then
        w:Report()
        w:StartCountdown(3, TAG)
        UpdateBeat:Remove(self.Update, self)
    end
end

-- The window goes with the scene: a restarted host opens its own.
function ListDemo:ClearScene()
    local mgr = ZqUIMgr and ZqUIMgr.Instance
    if mgr then mgr:RemoveUI(NAME) end
end

function ListDemo:Clear()
    UpdateBeat:Remove(self.Update, self)
    if self.onEnd then ZqEventMgr.Instance:Unregister(ZqEventType.COUNTDOWN_FINISHT, self.onEnd) end
end

MGameMgr:AddPart(ListDemo)
return ListDemo
