-- The game-server part: when the run command names a server
-- (ZQ_GAME_SERVER=host:port), connect, log in with a small JSON exchange and
-- show each round trip; heartbeats from the server are counted.
local cjson = require("cjson")

local ServerDemo = {heartbeats = 0, sinceLastPing = 0, loggedIn = false}

local STATUS = ZqEventType.CORE_CONNECTION_STATUS
local PING_EVERY = 2 -- seconds

local function tcp() return ZqTcpMgr.instance end

local function sendJson(name, message)
    tcp():SendMsg(name, cjson.encode(message))
end

function ServerDemo.Route(text)
    local ok, msg = pcall(cjson.decode, text)
    if not ok or type(msg) ~= "table" then
        print("ServerDemo: a message that is not a JSON object")
        return
    end
    if msg.cmd == "login" then
        ServerDemo.loggedIn = msg.ok == true
        print(string.format("ServerDemo: logged in, session %s: %s", tostring(msg.session), tostring(msg.motd)))
        tcp().netLatency = -1
        sendJson("ping", {cmd = "ping", t = Time.frameCount})
    elseif msg.cmd == "ping" then
        print(string.format("ServerDemo: ping round trip %d ms", tcp().netLatency))
    elseif msg.cmd == "heart_beat" then
        ServerDemo.heartbeats = ServerDemo.heartbeats + 1
        print("ServerDemo: heartbeat " .. ServerDemo.heartbeats)
    else
        print("ServerDemo: answer to " .. tostring(msg.cmd))
    end
end

function ServerDemo.OnStatus(value)
    if value == 1 then
        print("ServerDemo: connected, logging in")
        sendJson("login", {cmd = "login", user = "demo", device = tcp().MacAddr})
    else
        ServerDemo.loggedIn = false
        print("ServerDemo: connection status " .. tostring(value))
    end
end

function ServerDemo:Update(deltaTime, unscaledDeltaTime)
    if not self.loggedIn then return end
    self.sinceLastPing = self.sinceLastPing + unscaledDeltaTime
    if self.sinceLastPing >= PING_EVERY then
        self.sinceLastPing = 0
        tcp().netLatency = -1 -- measure again
        sendJson("ping", {cmd = "ping", t = Time.frameCount})
    end
end

function ServerDemo:Init()
    local server = os.getenv("ZQ_GAME_SERVER")
    if not server or server == "" or not ZqTcpMgr then
        print("ServerDemo: no game server named (ZQ_GAME_SERVER=host:port)")
        return
    end
    local host, port = string.match(server, "^(.+):(%d+)$")
    if not host then
        print("ServerDemo: ZQ_GAME_SERVER is not host:port")
        return
    end
    self.active = true
    -- Router and status handler first: a status sent while no handler is
    -- registered is lost.
    tcp():RegisterLuaMsgRouting(ServerDemo.Route)
    ZqEventMgr.Instance:Register(STATUS, ServerDemo.OnStatus)
    UpdateBeat:Add(self.Update, self)
    print("ServerDemo: connecting to " .. host .. " port " .. port)
    tcp():ConnectServer(host, tonumber(port))
end

function ServerDemo:Clear()
    if not self.active then return end
    self.active = false
    UpdateBeat:Remove(self.Update, self)
    ZqEventMgr.Instance:Unregister(STATUS, ServerDemo.OnStatus)
    tcp():DisconnectServer()
end

MGameMgr:AddPart(ServerDemo)
return ServerDemo
