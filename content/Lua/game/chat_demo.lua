-- The chat part: when the run command names a chat service (ZQ_CHAT_SERVER),
-- start the chat, print each message pushed to us and the red-dot totals.
local ChatDemo = {}

function ChatDemo.OnRedDot(red, blue)
    print(string.format("ChatDemo: red dots %d, blue dots %d", red, blue))
end

function ChatDemo.OnMessage(message)
    print(string.format("ChatDemo: %s says \"%s\"", message.sendName, message.content))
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
    ParloCtrl.ClearMessagePushEvent()
    ParloCtrl.Exit()
end

MGameMgr:AddPart(ChatDemo)
return ChatDemo
