-- The chat part: when the run command names a chat service (ZQ_CHAT_SERVER),
-- start the chat, print each message pushed to us and the red-dot totals.
-- At its first red dot, once the start-up's loading screen is gone, it opens
-- the chat window and uses it as a finger would: it taps the guild's row,
-- closes the channel panel, types a line and taps the send button. The
-- client's console shows the window's rows.
local ChatDemo = {}

local WINDOW = "chat_window"
local GUILD = "Guild"

function ChatDemo.OnRedDot(red, blue)
    print(string.format("ChatDemo: red dots %d, blue dots %d", red, blue))
    if red > 0 and not ChatDemo.windowAsked then
        ChatDemo.windowAsked = true
        ChatDemo:OpenWindow()
    end
end

function ChatDemo.OnMessage(message)
    print(string.format("ChatDemo: %s says \"%s\"", message.sendName, message.content))
end

-- The start-up's loading screen, while it is up, keeps its buttons: the
-- chat window waits for it to go.
local LOADING_SCREEN = "main/ui_root/LoadingView2(Clone)"
local DEMO_WINDOW = "demo_window"

local function loadingScreenUp()
    local screen = GameObject.Find(LOADING_SCREEN)
    return screen ~= nil and screen.activeInHierarchy
end

function ChatDemo:OpenWindow()
    local mgr = ZqUIMgr and ZqUIMgr.Instance
    if not mgr or not EventSystem or not EventSystem.current then
        print("ChatDemo: no window manager in this host")
        return
    end
    coroutine.start(function()
        -- The window demo's tutorial mask catches every touch outside its
        -- hole while its window is up: open over it only once it has gone.
        while loadingScreenUp() or mgr:GetUIByName(DEMO_WINDOW) do coroutine.step() end
        if not self.active then return end
        print("ChatDemo: opens the chat window")
        -- A window of the stack like the others, not over them all: windows
        -- that open later (the demo window) come above it and take their taps.
        mgr:InitConfig({{name = WINDOW}})
        mgr:CreateUI(WINDOW, nil, nil, nil, function(path)
            print("ChatDemo: the chat window failed to load: " .. tostring(path))
        end)
        -- The chat window has no script class of its own: its instance is
        -- there once the window manager has made it.
        for _ = 1, 300 do
            local instance = mgr:GetUIByName(WINDOW)
            if instance and instance.transRoot then
                self.window = instance.transRoot
                self:UseWindow(instance.transRoot)
                return
            end
            coroutine.step()
        end
        print("ChatDemo: the chat window did not open")
    end)
end

-- The channel row whose name label reads name, or nil.
local function channelRow(root, name)
    local content = root:Find("Main/Channel/ChannelList/Viewport/Content")
    for i = 0, content.childCount - 1 do
        local row = content:GetChild(i)
        local label = row:Find("Main/ChannelInfo/Name")
        if label and label.gameObject.activeInHierarchy and label:GetComponent("RichText").text == name then
            return row
        end
    end
    return nil
end

function ChatDemo:UseWindow(root)
    local events = EventSystem.current
    -- The channel panel slides in as the window starts.
    coroutine.wait(1.5)
    local guild = channelRow(root, GUILD)
    if not guild then
        print("ChatDemo: the channel panel has no guild row")
        return
    end
    print("ChatDemo: taps the guild row")
    events:ClickObject(guild:Find("Main").gameObject)
    coroutine.wait(1)
    print("ChatDemo: closes the channel panel")
    events:ClickObject(root:Find("Main/Chat/Title/ToggleIcon").gameObject)
    coroutine.wait(1)
    events:ClickObject(root:Find("Main/Chat/InputArea/InputField").gameObject)
    events:TypeText("Hello from the demo")
    print("ChatDemo: taps SendBtn")
    events:ClickObject(root:Find("Main/Chat/InputArea/SendBtn").gameObject)
end

function ChatDemo:Init()
    local server = os.getenv("ZQ_CHAT_SERVER")
    if not server or server == "" or not ParloCtrl then
        print("ChatDemo: no chat service named (ZQ_CHAT_SERVER=ws://host:port/)")
        return
    end
    self.active = true
    ParloCtrl.RegisterRedDotEvent(ChatDemo.OnRedDot)
    ParloCtrl.RegisterMessagePushEvent(ChatDemo.OnMessage)
    local user = UserInfo(20094, "demo", "avatar_1", Language.EN, 1, "7", 1, "Guild", 0, UserExtraInfo(0, 0, false))
    print("ChatDemo: starting the chat at " .. server)
    ParloCtrl.Init(10061, user, GameConfigInfo(0, 0), function(ok) print("ChatDemo: chat ready " .. tostring(ok)) end)
end

function ChatDemo:Clear()
    if not self.active then return end
    self.active = false
    print("ChatDemo: closes the chat" .. (self.window and " and its window" or ""))
    if self.window then
        ParloCtrl.CloseChat()
        ZqUIMgr.Instance:RemoveUI(WINDOW, true)
        self.window = nil
    end
    ParloCtrl.ClearMessagePushEvent()
    ParloCtrl.Exit()
end

MGameMgr:AddPart(ChatDemo)
return ChatDemo
