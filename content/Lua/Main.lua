-- The start script: the Lua host runs it once per Lua state, at its start.
print("Main.lua: the scripts start (" .. (jit and jit.version or _VERSION) .. ")")

require("game/game_mgr")
require("game/demo")
require("game/server_demo")
require("game/chat_demo")
require("game/lang_demo")
require("game/sdk_demo")
require("game/content_demo")
require("game/gfx_demo")
require("game/window_demo")
require("game/board_demo")
require("game/list_demo")
require("game/actor_demo")
require("game/scenery_demo")
require("game/media_demo")

MGameMgr:Init()
