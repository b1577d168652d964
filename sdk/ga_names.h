/*
 * Holds the fixed texts and numbers that analytics events are built from, as compile-time
 * constants without any logic. The texts are data that leave the program: the event types, for
 * instance, appear in the JSON handed to the Java side. Changing a value therefore changes what is
 * reported, while renaming a constant does not.
 */
#pragma once
// The analytics name tables: event types, profile operations, and the
// start-up chain's event names, parameter names and step ids.
#include <cstdint>

namespace zq::PXSDK::GASDK::EventType {
// The scripts get these through the EventType table that bindParamsBuilder fills entry by entry,
// so a type added here stays unknown to them until it is added there too.
inline constexpr const char* TRACK = "TRACK";
inline constexpr const char* GAME = "GAME";
inline constexpr const char* COIN = "COIN";
inline constexpr const char* LOGIN = "LOGIN";
inline constexpr const char* PUSH = "PUSH";
inline constexpr const char* PROFILE = "PROFILE";
inline constexpr const char* PREFORMANCE = "PREFORMANCE";
inline constexpr const char* ADBOX = "ADBOX";
inline constexpr const char* SDK = "SDK";
inline constexpr const char* ABTEST = "ABTEST";
} // namespace zq::PXSDK::GASDK::EventType

namespace zq::PXSDK::GASDK::ProfileType {
// Copied for the scripts in the same way, into the ProfileType table.
inline constexpr const char* PROFILE_SET = "PROFILE_SET";
inline constexpr const char* PROFILE_SET_ONCE = "PROFILE_SET_ONCE";
inline constexpr const char* PROFILE_INCREMENT = "PROFILE_INCREMENT";
inline constexpr const char* PROFILE_DELETE = "PROFILE_DELETE";
inline constexpr const char* PROFILE_UNSET = "PROFILE_UNSET";
} // namespace zq::PXSDK::GASDK::ProfileType

namespace zq::ZqFw::GAEventType {
// Event names, told apart from the parameter names below by their "_event" ending.
inline constexpr const char* GA_LOADING_UPDATE_SUCCESS = "loading_update_success_event";
inline constexpr const char* GA_DOWNLOAD_RES_FAIL = "download_res_fail_event";
inline constexpr const char* GA_DOWNLOAD_CATALOG = "download_catalog_status_event";
inline constexpr const char* GA_SELECTED_SERVER_ADDRESS = "selected_server_address_event";
} // namespace zq::ZqFw::GAEventType

namespace zq::ZqFw::GAEventPropType {
// Parameter names. Three repeat an event name without its ending, as "download_res_fail" does for
// "download_res_fail_event"; the catalog event's status and duration have names of their own.
inline constexpr const char* LOADING_UPDATE_SUCCESS = "loading_update_success";
inline constexpr const char* DOWNLOAD_RES_FAIL = "download_res_fail";
inline constexpr const char* DOWNLOAD_CATALOD_STATUS = "download_status";
inline constexpr const char* DOWNLOAD_CATALOD_DURATION = "download_duration";
inline constexpr const char* SELECTED_SERVER_ADDRESS = "selected_server_address";
inline constexpr const char* APP_VERSION = "app_version";
} // namespace zq::ZqFw::GAEventPropType

namespace zq::ZqFw::GAParamsType {
// Step ids run from 1 to 14 without gaps or repeats, so a new step can take 15 without changing
// the meaning of an id in use.
inline constexpr std::int32_t ENTER_GAME_UPDATE = 1;
inline constexpr std::int32_t DOWNLOADING_UPDATE_FILE_SUCCESS = 2;
inline constexpr std::int32_t FULL_UPDATE_APPSTORE_SUCCESS = 3;
inline constexpr std::int32_t FULL_UPDATE_GOOGLEPLAY_SUCCESS = 4;
inline constexpr std::int32_t RES_UNZIP_SUCCESS = 5;
inline constexpr std::int32_t UPDATE_SYSTEM_INIT_SUCCESS = 6;
inline constexpr std::int32_t LUA_FILE_UNZIP_SUCCESS = 7;
inline constexpr std::int32_t LOADING_UPDATE_RES_DOWNLOAD_SUCCESS = 8;
inline constexpr std::int32_t LOADING_FINISH = 9;
inline constexpr std::int32_t GET_SERVER_CONFIG_FORM_CDN = 10;
inline constexpr std::int32_t DOMESTIC_SHOW_PRIVACY_WINDOW = 11;
inline constexpr std::int32_t DOMESTIC_AGREE_PRIVACY = 12;
inline constexpr std::int32_t DOMESTIC_REFUSE_PRIVACY = 13;
inline constexpr std::int32_t DOMESTIC_CLICK_PRIVACY = 14;
// These two number the chosen server, not a step, and start again at 0. SELECTED_ALI_SERVER is 1
// just as ENTER_GAME_UPDATE is, so the number means something only together with its event.
inline constexpr std::int32_t SELECTED_AWS_SERVER = 0;
inline constexpr std::int32_t SELECTED_ALI_SERVER = 1;
} // namespace zq::ZqFw::GAParamsType
