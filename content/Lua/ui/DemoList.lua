-- The list window's class: a recycling list of ROWS rows (only the rows in
-- view have objects, named by their index), two arrows that show whether
-- there is more above or below, and a countdown. The demo part that opened
-- the window (its parameter) hears when the first fill is done and drives it.
DemoList = DemoList or {}
DemoList.__index = DemoList

local ROWS = 10000

function DemoList.New()
    return setmetatable({}, DemoList)
end

-- The window's parameter comes as the one element of an argument array.
function DemoList:SetParam(args)
    self.driver = args and args[1]
end

function DemoList:DoInit()
    self.list = self.transform:Find("list"):GetComponent("ZqLoopScrollView")
    self.content = self.transform:Find("list/content")
    self.up = self.transform:Find("list/arrow_up")
    self.down = self.transform:Find("list/arrow_down")
    local countdown = self.transform:Find("countdown")
    self.countdown = countdown:GetComponent("ZqCountdownUtils")
    self.timeText = countdown:GetComponent("Text")
    self.list:SetOnFinishUpdateAction(function()
        if self.driver then self.driver:OnFilled(self) end
    end)
    self.list:Init(ROWS, function(info)
        info.obj.transform:Find("body/label"):GetComponent("Text").text = "Row " .. info.index
    end, function(info)
        print("[demo] list: row " .. info.index .. " clicked")
    end)
end

local function onOff(arrow)
    return arrow.gameObject.activeSelf and "on" or "off"
end

-- The item objects made so far (the template, the content's first child,
-- aside) and the first and last rows bound now.
function DemoList:Report()
    local content = self.content
    local first, last
    for i = 1, content.childCount - 1 do
        local child = content:GetChild(i)
        local row = tonumber(child.gameObject.name)
        if row and child.gameObject.activeSelf then
            first = math.min(first or row, row)
            last = math.max(last or row, row)
        end
    end
    print(string.format("[demo] list: %d rows, %d cells, rows %d-%d, arrows first=%s end=%s", ROWS,
        content.childCount - 1, first or -1, last or -1, onOff(self.up), onOff(self.down)))
end

-- Counts down from seconds; each new text is shown once, as it changes.
function DemoList:StartCountdown(seconds, tag)
    self.countdown:SetCountDownTime("", seconds, "", tag, true, false)
    self.shownTime = nil
    UpdateBeat:Add(self.ShowTime, self)
end

function DemoList:ShowTime()
    local text = self.timeText.text
    if text ~= self.shownTime and text ~= "" then
        self.shownTime = text
        print("[demo] countdown " .. text)
    end
end

function DemoList:DoDestroy()
    UpdateBeat:Remove(self.ShowTime, self)
end
