#pragma once
#include <span>

namespace zq {

// The event ids of the event bus. The Lua scripts keep their own table with the
// same numbers, so every value is part of the interface with the scripts and
// must not change.
struct ZqEventType {
    ZqEventType() = delete;

    // Core, connection and windows
    static constexpr int CORE_DEFAULT = 1001;
    static constexpr int CORE_DEFAULT_NEED_CANCLE = 1002;
    static constexpr int CORE_CONNECTION_RETRY = 1003;
    static constexpr int CORE_CONNECTION_STATUS = 1004;
    static constexpr int CORE_CREATE_UI_EFFECT_FINISHED = 1018;
    static constexpr int CORE_TCP_CLIENT_CONNECT_TIMEOUT = 1044;
    static constexpr int CORE_RESET_SERVER_TIME = 1048;
    static constexpr int CORE_REMOVE_UI_DELAY = 1080;
    static constexpr int HTTP_RESPONSE = 1081;
    static constexpr int CORE_START_REMOVE_UI = 1082;
    static constexpr int CORE_AWAKE_UI_EXCEPT_CREATE = 1083;
    static constexpr int CORE_REMOVE_UI_FINISHED = 1084;
    static constexpr int CORE_UNLOAD_SCENE_SUCCESS = 1085;
    static constexpr int UPDATE_LIGHTMAP_INFO = 1086;

    // Start-up, loading screen, privacy consent and announcements
    static constexpr int RG_CORE_RESOURCE_DOWNLOAD_START = 1150;
    static constexpr int RG_CORE_APP_UPDATE_START = 1151;
    static constexpr int RG_CORE_APP_VERSION_NOT_SAME = 1152;
    static constexpr int RG_CORE_GAME_VERSION_NOT_SAME = 1153;
    static constexpr int RG_CORE_RESOURCE_DOWNLOAD_DONE = 1154;
    static constexpr int RG_CORE_RESOURCE_CURRENT_DOWNLOAD_FILE = 1155;
    static constexpr int RG_CORE_RESOURCE_DOWNLOAD_FILE = 1156;
    static constexpr int RG_CORE_RESOURCE_DECOMPRESS_START = 1157;
    static constexpr int RG_CORE_RESOURCE_DECOMPRESS_ZIP = 1158;
    static constexpr int RG_CORE_RESOURCE_DECOMPRESS_DONE = 1159;
    static constexpr int RG_CORE_RESOURCE_INIT_DONE = 1160;
    static constexpr int RG_CORE_RESOURCE_NOT_REACH = 1161;
    static constexpr int RG_CORE_SPACE_NOT_ENOUGH = 1162;
    static constexpr int RG_CORE_GAME_RESOURCE_DOWNLOAD_START = 1163;
    static constexpr int RG_CORE_UPDATE_LOADING_HINT = 1164;
    static constexpr int RG_CORE_DOWNLOAD_C_BUNDLE_BEGIN = 1165;
    static constexpr int RG_CORE_DOWNLOAD_C_BUNDLE_PAUSE = 1166;
    static constexpr int RG_CORE_DOWNLOAD_C_BUNDLE_UPDATE = 1167;
    static constexpr int RG_CORE_UPDATE_LOADING_PROGRESS_TEXT = 1168;
    static constexpr int RG_CORE_UPDATE_LOADING_PROGRESS_BAR = 1169;
    static constexpr int RG_CORE_UPDATE_LOADING_SUB_HINT = 1170;
    static constexpr int RG_CORE_RESTART_LOADING = 1171;
    static constexpr int RG_CORE_SERVER_MAINTENANCE = 1172;
    static constexpr int RG_CORE_LOADING_START = 1173;
    static constexpr int RG_CORE_NEW_VERSION_CAN_UPDATE = 1174;
    static constexpr int RG_CORE_SHOW_DOMESTIC_PRIVACY = 1175;
    static constexpr int RG_CORE_DOMESTIC_PRIVACY_AGREE = 1176;
    static constexpr int RG_CORE_DOMESTIC_PRIVACY_REFUSE_FIRST_TIME = 1177;
    static constexpr int RG_CORE_DOMESTIC_PRIVACY_REFUSE_SECOND_TIME = 1178;
    static constexpr int RG_CORE_SHOW_DOWNLOAD_SIZE = 1179;
    static constexpr int RG_CORE_SHOW_ANNOUNCEMENT = 1180;
    static constexpr int RG_CORE_HIDE_ANNOUNCEMENT = 1181;
    static constexpr int RG_CORE_UPDATE_ANNOUNCEMENT_DATA = 1182;
    static constexpr int RG_CORE_UPDATE_ANNOUNCEMENT_LANGUAGE = 1183;
    static constexpr int RG_CORE_SHOW_ANNOUNCEMENT_BTN = 1184;
    static constexpr int RG_CORE_SHOW_INSIDE_ANNOUNCEMENT = 1185;
    static constexpr int RG_CORE_LB_PREDOWNLOAD_SUCCESS = 1200;
    static constexpr int GET_CLIENT_ID_SUCCESS = 1205;

    // Gameplay and graphics
    static constexpr int TEMP_RESTART_GAME = 2000;
    static constexpr int TEMP_WATER_DROP = 2001;
    static constexpr int UPDATE_GFX_EFFECT = 2101;
    static constexpr int UPDATE_BATTLE_SCENE_CAMERA = 2900;

    // Battle presentation
    static constexpr int BATTLE_TIME_COUNT = 3001;
    static constexpr int BATTLE_COIN_COUNT = 3002;
    static constexpr int BATTLE_HP_DATA = 3003;
    static constexpr int BATTLE_MP_DATA = 3004;
    static constexpr int ACTOR_RETURN_IDLE_ANIM = 3005;
    static constexpr int BATTLE_HEADBAR_POS = 3006;
    static constexpr int BATTLE_HP_TEXT = 3007;
    static constexpr int BATTLE_POPUP_TEXT = 3008;
    static constexpr int GAME_PAUSE = 3009;
    static constexpr int BATTLE_BTN_SKILL = 3010;
    static constexpr int BATTLE_LOGIC_LAUNCH_SKILL = 3011;
    static constexpr int BATTLE_BOX_COUNT = 3013;
    static constexpr int BATTLE_ACCELERATE = 3015;
    static constexpr int TOOL_GET_FRAM = 3016;
    static constexpr int PLAY_SKILL_ANIM = 3018;
    static constexpr int BATTLE_HP_HIDE = 3021;
    static constexpr int BATTLE_GET_BATTLEINPUTDATA = 3024;

    // Battle tools
    static constexpr int TOOL_START_BATTLE = 3100;
    static constexpr int TOOL_GAMVE_OVER = 3101;
    static constexpr int TOOL_SAVE_DATA = 3102;
    static constexpr int TOOL_UPDATE_DISPLAY_DATA = 3103;
    static constexpr int TOOL_UPDATE_LOGIC_DATA = 3104;
    static constexpr int TOOL_UPDATE_FRAME_DATA = 3105;
    static constexpr int TOOL_START_BATTLE_QUORVEL = 3106;
    static constexpr int TOOL_USE_SKILL = 3107;
    static constexpr int TOOL_BUFF_ADDORREMOVE = 3108;
    static constexpr int TOOL_HERO_SETPOS = 3109;
    static constexpr int TOOL_HERO_SETDIR = 3110;
    static constexpr int TOOL_SIMPLE_QUICKBATTLE = 3111;
    static constexpr int TOOL_SIMPLE_BATTLE = 3112;

    // Battle flow; 4100-4109 battle-logic messages, 4110-4200 battle-logic events
    static constexpr int START_BATTLE = 4001;
    static constexpr int BATTLE_SCENE_CAMERA_ANIM_FINISHED = 4002;
    static constexpr int BATTLE_RESULT = 4003;
    static constexpr int BATTLE_RESULT_OVER = 4004;
    static constexpr int BATTLE_LOGIC_MSG_START = 4100;
    static constexpr int BATTLE_LOGIC_MSG_END = 4109;
    static constexpr int BATTLE_LOGIC_EVENT_START = 4110;
    static constexpr int BATTLE_LOGIC_EVENT_END = 4200;
    static constexpr int BATTLE_END_CHANGE_SCENE = 4201;

    // Widgets, application and storyline
    static constexpr int COUNTDOWN_FINISHT = 4501;
    static constexpr int DEBUG_BATTLE_LEVELTEST = 4601;
    static constexpr int DEBUG_BATTLE_LEVELTEST_STOP = 4602;
    static constexpr int APPLICATION_FOCUS = 4701;
    static constexpr int LANGUAGE_MODIFIED = 4801;
    static constexpr int STORYLINE_START = 5001;
    static constexpr int OPEN_BOX = 5002;
    static constexpr int STORYLINE_TRANSITION_END = 5006;

    // Platform SDK
    static constexpr int AF_CONVERSION_DATA_SUCCESS = 6001;
    static constexpr int AF_APP_OPEN_ATTRIBUTION = 6002;
    static constexpr int AIHELP_MESSAGE_COUNT_POLL = 6101;

    // Layout: floats, sent as the integer ids 6201 and 6202 (safe-area anchors)
    static constexpr float UPDATE_ANCHOR_MIN_Y = 6201.0f;
    static constexpr float UPDATE_ANCHOR_MAX_Y = 6202.0f;

    // Preview client
    static constexpr int PREFAB_UPDATEADDRESSABLE_START = 9001;
    static constexpr int PREFAB_UPDATEADDRESSABLE_END = 9002;
    static constexpr int PREFAB_CLIENTREADY = 9004;
    static constexpr int PREFAB_CREATESYSTEM = 9005;
    static constexpr int ConfirmUpdateAssetBundle = 9006;
    static constexpr int SendLuaTable = 9007;
    static constexpr int SearchDevice_Back = 9008;

    // Mini-game
    static constexpr int DUNGEON_GAME_OVER = 9101;
    static constexpr int DUNGEON_LOAD_LEVEL_SUCCESS = 9102;
    static constexpr int DUNGEON_TRIGGER_BATTLE = 9103;
    static constexpr int DUNGEON_BATTLE_END = 9104;
    static constexpr int DUNGEON_OPEN_CHEST = 9105;
    static constexpr int DUNGEON_OPEN_TOUCHE_EVENT = 9106;

    // Chat host hooks (posted from other threads, no delay)
    static constexpr int UPDATE_CHAT_RED_DOT = 10000;
    static constexpr int CHAT_MESSAGE_PUSH = 10001;

    struct Entry {
        const char* name;
        int value;
        bool isFloat;
    };
    // Every named id in table order, for diagnostics and name look-ups.
    static std::span<const Entry> All();
    // The name of an id, or nullptr when the table does not name it.
    static const char* NameOf(int value);
};

} // namespace zq
