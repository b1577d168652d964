#!/usr/bin/env python3
"""Writes the local CDN's tree for the start-up chain, with python3's json
module rather than the client's code.

  <out>/package/   the application package's content folder: the start-up file
                   "IniDomestic.txt" (one per variant, named IniDomestic_<v>.txt;
                   the plain one names the normal entry file) and "Resources/LoadingText.json"
  <out>/cdn/       the CDN configuration folder: entry files enter_<v>.json and
                   server configurations server_address_config_<v>.json
  <out>/content/a, <out>/content/b
                   two candidate content addresses with their speed-test files

Addresses hold "@CDN@" where the server's own "http://host:port" goes; the
test or the demo replaces it when it copies the tree under the server's root.
Variants (the switches): normal, maintenance, forced (update mode 1 below the
minimum), forced_lb (mode 2), optional (a newer version offered), no_android
(platform entry missing), malformed (not JSON), missing_key (no channel_config),
bad_version (a version text of two parts), predownload (mode 2 with pre-download),
green (green mode: no server configuration). The content addresses also hold a
catalog stored zlib-compressed (catalog_42.json) and its plain form (catalog_42.plain.json).

The announcement board's files lie under the CDN folder, as the client
derives their root from the CDN address: <out>/cdn/announcement/<client id>/
config.json (blocks "online", "audit" and "fangzhen"; "online" serves the
run's "@CDN@/login") and the dated content files it lists. Variants by client
id: 27 (the run's), 31780 (the domestic fallback), 28 ("active" 0), 29 (no
"fangzhen" block), 30 (not JSON).

With a second argument, the packed content update (the build's chain_update
folder) goes under both content addresses: its catalog as catalog_42.json
(compressed, catalog_42.hash its SHA-256), its remote bundles under their
bundle names, and Lua.zip, Config.zip with their hash texts.
"""
import hashlib, json, os, shutil, sys, zlib

out = sys.argv[1]
update = sys.argv[2] if len(sys.argv) > 2 else None


def write(rel, data):
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        # The start-up file is logged whole by the client: one line there.
        indent = None if rel.startswith("package/") else 1
        f.write(data if isinstance(data, str) else json.dumps(data, ensure_ascii=False, indent=indent))


APP = "1.2.0"
RES = "42"


def config(app_version=APP, min_version="1.0.0", is_stop=0, mode=1, android=True, channel=True, pre=None):
    entry = {"is_stop": is_stop, "show_download_notice": "1",
             "fb": {"url": "https://feedback.example/fb", "open": True},
             "dc": {"url": "https://feedback.example/dc", "open": False},
             "jump": {"url": "javascript:alert(1)", "open": True},
             "maintenance_content": "Back soon"}
    if pre:
        entry["lb_pre_download"] = "1"
    cfg = {"server_address": "@CDN@/login"}
    if channel:
        cfg["channel_config"] = {"default": entry,
                                 "9001": dict(entry, server_address={"default": "@CDN@/login9001"})}
    if android:
        cfg["android"] = {
            "app_version": app_version, "app_min_version": min_version, "update_notice": "Better",
            "force_update_url_new": ["https://store.example/default",
                                     {"channel_id": "GP", "urls": {"9001": "market://details?id=zq"}}],
            "version_config": {"default": {"update_mode": mode, "res_version": RES,
                                           "addressable_urls": ["@CDN@/content/a", "@CDN@/content/b"],
                                           "enable_cross_version_update": True, "catalog_version": APP}},
        }
    return cfg


variants = {
    "normal": config(),
    "maintenance": config(is_stop=1),
    "forced": config(app_version="1.5.0", min_version="1.3.0"),
    "forced_lb": config(app_version="1.5.0", min_version="1.3.0", mode=2),
    "optional": config(app_version="1.3.0"),
    "no_android": config(android=False),
    "missing_key": config(channel=False),
    "bad_version": config(app_version="1.3"),
    "predownload": config(app_version="1.3.0", mode=2, pre=True),
}
for name, cfg in variants.items():
    write(f"cdn/server_address_config_{name}.json", cfg)
    write(f"cdn/enter_{name}.json", {"default": f"server_address_config_{name}.json"})
    write(f"package/IniDomestic_{name}.txt",
          {"appVersion": APP, "catalogHash": "hash-1", "extractBundle": 0, "greenMode": 0, "logConsole": 1,
           "logFile": 0, "platformType": 1, "channelId": "GP", "cdn_address": "@CDN@/cdn/",
           "enter_config": f"enter_{name}.json", "greenModeUpdateAddress": "@CDN@/content/a"})
write("cdn/server_address_config_malformed.json", '{"server_address": "x", "channel_config": ')
write("cdn/enter_malformed.json", {"default": "server_address_config_malformed.json"})
write("package/IniDomestic_malformed.txt",
      {"appVersion": APP, "catalogHash": "hash-1", "extractBundle": 0, "greenMode": 0, "channelId": "GP",
       "cdn_address": "@CDN@/cdn/", "enter_config": "enter_malformed.json"})
write("cdn/enter_broken.json", "not json at all")
write("package/IniDomestic_broken_entry.txt",
      {"appVersion": APP, "catalogHash": "hash-1", "extractBundle": 0, "channelId": "GP",
       "cdn_address": "@CDN@/cdn/", "enter_config": "enter_broken.json"})
write("package/IniDomestic_green.txt",
      {"appVersion": APP, "catalogHash": "hash-1", "extractBundle": 0, "greenMode": 1, "channelId": "GP",
       "cdn_address": "@CDN@/cdn/", "enter_config": "enter_normal.json", "greenModeUpdateAddress": "@CDN@/content/b"})
write("package/IniDomestic.txt", open(os.path.join(out, "package/IniDomestic_normal.txt")).read())
write("package/Resources/LoadingText.json",
      {"ConnectServer": {"MainHint": [["Connecting", "正在连接"]], "SubHint": []},
       "ExtractResource": {"MainHint": [["Extracting", "解压"]]},
       "AddressableInit": {"MainHint": [["Checking for updates", "检查更新"]]},
       "DownloadResource": {"MainHint": [["Downloading {0} of {1}", "正在下载 {0}/{1}"]]},
       "LoadingEnd": {"MainHint": [["Entering the game", "进入游戏"]]}})
catalog = json.dumps({"m_LocatorId": "AddressablesMainContentCatalog", "m_InternalIds": ["Others/AddressMap27160"],
                      "note": "stored compressed on the CDN"})
if update:
    catalog = open(os.path.join(update, "content", "catalog.json"), encoding="utf-8").read()
for c in ("a", "b"):
    write(f"content/{c}/SpeedTest{RES}.txt", "speed test " + c + "\n" * 64)
    write(f"content/{c}/catalog_{RES}.plain.json", catalog)
    packed = zlib.compress(catalog.encode("utf-8"))
    with open(os.path.join(out, f"content/{c}/catalog_{RES}.json"), "wb") as f:
        f.write(packed)
    if not update:
        continue
    write(f"content/{c}/catalog_{RES}.hash", hashlib.sha256(packed).hexdigest())
    for b in json.loads(catalog)["bundles"]:
        if b.get("remote"):
            shutil.copyfile(os.path.join(update, "content", b["file"]), os.path.join(out, f"content/{c}", b["name"]))
    for name in ("Lua.zip", "Lua.hash", "Config.zip", "Config.hash"):
        shutil.copyfile(os.path.join(update, name), os.path.join(out, f"content/{c}", name))


def board_block(server, active=1, title="Notices"):
    tab = lambda titles, desc, names: {lang: {"title": titles[i], "description": desc, "list": names}
                                        for i, lang in enumerate(("zh_cn", "en"))}
    return {
        "server_address": server, "active": active, "default_open": "1",
        "topup_start": "2020-03-01 00:00:00", "topup_end": "2020-03-31 23:59:59",
        "language_code": ["zh_cn", "en"],
        "mainTitle": {"zh_cn": "公告", "en": title},
        "tips": {"zh_cn": "今日不再弹出", "en": "Do not show again today"},
        "content": [
            {"open": 1, "type": "news",
             "announcement": tab(("新闻", "News"), "What is new", ["news_2020-01-01"])},
            {"open": "1", "type": "event",
             "announcement": tab(("活动", "Events"), "Events this season",
                                 ["event_2020-03-01 10:00:00", "plan_2999-01-01"])},
            {"open": 0, "type": "closed",
             "announcement": tab(("关闭", "Closed"), "Never shown", ["news_2020-01-01"])},
        ],
    }


def board(client_id, config, files=True):
    write(f"cdn/announcement/{client_id}/config.json", config)
    if not files:
        return
    write(f"cdn/announcement/{client_id}/news_2020-01-01.json",
          {"date": "2020-01-01", "body": [{"title": "Welcome", "content": ["The servers are open.",
                                                                          "Thank you for playing."]}]})
    write(f"cdn/announcement/{client_id}/event_2020-03-01 10:00:00.json",
          {"date": "2020-03-01 10:00:00", "dateTitle": "Spring festival",
           "body": [{"title": "Rewards", "content": ["Log in every day.", "Collect the lanterns."]},
                    {"title": "Dates", "content": ["From 1 March."]}]})
    write(f"cdn/announcement/{client_id}/plan_2999-01-01.json",
          {"date": "2999-01-01", "dateTitle": "Not yet", "body": []})


def blocks(online, audit=None, fangzhen=None):
    return {"online": online, "audit": audit or board_block("@CDN@/login", active=0),
            "fangzhen": fangzhen or board_block("@CDN@/login-fangzhen")}


board(27, blocks(board_block("@CDN@/login")))
board(31780, blocks(board_block("@CDN@/login", title="Notices (domestic)")))
board(28, blocks(board_block("@CDN@/login", active=0)), files=False)
missing = blocks(board_block("@CDN@/login"))
del missing["fangzhen"]
board(29, missing, files=False)
board(30, "not json {", files=False)
write("manifest.txt", "\n".join(sorted(variants)) + "\n")
