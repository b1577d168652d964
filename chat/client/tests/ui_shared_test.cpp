/*
 * Exercises the helpers that the chat windows share: the object pool, the material cache, sorting
 * orders, layers, the UI camera, the avatar click hooks, the built-in resource loader and the
 * developer commands. Much of their state is reached through static calls and outlives a single
 * object, so the fixture resets it on both sides of a test. A table-driven loader takes the host's
 * place where a test must control what is served and see what was asked. Effects that need a frame
 * are brought about by stepping the fixture's engine.
 */
#include "chat/client/c_command.h"
#include "chat/client/common_ui_handle.h"
#include "chat/client/data/message_data.h"
#include "chat/client/data/setting_data.h"
#include "chat/client/default_resource_exector.h"
#include "chat/client/extend_controller.h"
#include "chat/client/extend_hook.h"
#include "chat/client/get_resource_sync.h"
#include "chat/client/resource_manage.h"
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace zq::parlo {
namespace {

class ChatUiShared : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing here as well as in TearDown keeps a test independent of whatever ran earlier in
        // the same process.
        resetSingletons();
        ResourceManage::Reset();
    }
    void TearDown() override {
        // This runs while the singletons and the engine still exist; the resets that follow take
        // away state the pool may rely on.
        CommonUIHandle::TryClearObjPool();
        ResourceManage::Reset();
        content::Resources::setPackagedFolder("");
        ExtendHook::Reset();
        resetSingletons();
    }
    // As a member it is built before SetUp and destroyed after TearDown, so the clean-up above
    // still has a living engine.
    Engine engine;
};

ChatAssetPtr assetOf(std::shared_ptr<Asset> a, ChatAssetType type, std::string name) {
    auto out = std::make_shared<ChatAsset>();
    out->type = type;
    out->name = std::move(name);
    out->object = std::move(a);
    return out;
}

// A host loader that answers from a table and records what it was asked.
class TableLoader : public ResourceCommandExector {
public:
    std::map<std::string, ChatAssetPtr> table;
    std::vector<std::string> asked;
    // The requested kind is ignored on purpose: whatever is filed under the name comes back, which
    // lets a test check that the caller rejects an asset of the wrong kind.
    ChatAssetPtr GetResourceSync(const std::string& n, ChatAssetType) override {
        asked.push_back(n);
        auto it = table.find(n);
        return it == table.end() ? nullptr : it->second;
    }
    // Both callbacks run before this returns. An unknown name goes to the failure callback, while
    // a known name of another kind counts as a success with a null asset.
    void GetResourceAsync(const std::string& n, ChatAssetType t, OnSuccess s, OnFailed f) override {
        asked.push_back(n);
        auto it = table.find(n);
        if (it == table.end()) f("missing " + n);
        else s(it->second->type == t ? it->second : nullptr);
    }
    void GetAvatarAsync(const std::string&, OnSuccess, OnFailed) override {}
    void GetEmojiAsync(int, const std::string&, OnSuccess, OnFailed) override {}
    void GetGuildIconAsync(const std::string&, OnSuccess, OnFailed) override {}
    void GetEmojiAtlasAsync(const std::string&, OnSuccess, OnFailed) override {}
};

TEST_F(ChatUiShared, PoolKeepsObjectsInactiveUnderTheHolderAndHandsThemBackNewestFirst) {
    GameObject& hostHolder = GameObject::create("hostPool");
    GameObject& ownHolder = GameObject::create("windowPool");
    GameObject& row = GameObject::create("rows");
    struct Case {
        bool hostHolder;
        const char* expectParent;
    } cases[] = {{true, "hostPool"}, {false, "windowPool"}};
    for (const auto& c : cases) {
        // The host's holder is used when there is one; the window's own holder is passed both
        // times and serves only when the host gives null.
        CommonUIHandle::InitObjPollParent(c.hostHolder ? &hostHolder.transform() : nullptr,
                                          &ownHolder.transform());
        GameObject& a = GameObject::create("a", &row.transform());
        GameObject& b = GameObject::create("b", &row.transform());
        a.transform().setPosition({3, 4, 0});
        CommonUIHandle::FreeToPool("item", a);
        CommonUIHandle::FreeToPool("item", b);
        CommonUIHandle::FreeToPool("item", b); // not pooled twice
        EXPECT_EQ(CommonUIHandle::ObjPoolCount("item"), 2u) << c.expectParent;
        EXPECT_FALSE(a.activeSelf());
        EXPECT_EQ(a.transform().parent()->gameObject().name(), c.expectParent);
        EXPECT_FLOAT_EQ(a.transform().position().x, 3) << "world placement kept";

        // Starting from a non-null pointer shows that a miss clears the output and doesn't just
        // leave it alone.
        GameObject* got = &row;
        EXPECT_FALSE(CommonUIHandle::TryGetObjFromPool("other", got));
        EXPECT_EQ(got, nullptr);
        ASSERT_TRUE(CommonUIHandle::TryGetObjFromPool("item", got));
        // b was freed last and comes out first, then a; the third request misses, which also
        // proves that the double free of b stored one entry.
        EXPECT_EQ(got, &b);
        ASSERT_TRUE(CommonUIHandle::TryGetObjFromPool("item", got));
        EXPECT_EQ(got, &a);
        EXPECT_FALSE(CommonUIHandle::TryGetObjFromPool("item", got));
        EXPECT_EQ(got, nullptr);
        // Objects that were handed out no longer belong to the pool, so the test destroys them
        // before the next holder is tried.
        destroyImmediate(a);
        destroyImmediate(b);
    }
}

TEST_F(ChatUiShared, ClearingThePoolDependsOnWhoseHolderItIs) {
    GameObject& hostHolder = GameObject::create("hostPool");
    GameObject& ownHolder = GameObject::create("windowPool");

    // The host's holder outlives the window: trimming keeps the pool.
    CommonUIHandle::InitObjPollParent(&hostHolder.transform(), &ownHolder.transform());
    // The Ref reads as empty once its object is destroyed, so the test can ask about the object's
    // fate without touching a dead pointer.
    Ref<GameObject> kept(GameObject::create("kept"));
    CommonUIHandle::FreeToPool("item", *kept);
    CommonUIHandle::TryClearObjPool();
    EXPECT_EQ(CommonUIHandle::ObjPoolCount("item"), 1u);

    // Another holder empties the pool, destroying its objects.
    CommonUIHandle::InitObjPollParent(nullptr, &ownHolder.transform());
    EXPECT_EQ(CommonUIHandle::ObjPoolCount("item"), 0u);
    // The frame gives a destroy that is deferred to the end of the step time to happen before the
    // reference is read.
    engine.step(0.02);
    EXPECT_FALSE(kept) << "destroyed by the clear";

    // Without the host's holder trimming forgets the objects but leaves them
    // to the window's holder.
    Ref<GameObject> left(GameObject::create("left"));
    CommonUIHandle::FreeToPool("item", *left);
    LogCapture log;
    CommonUIHandle::TryClearObjPool();
    EXPECT_TRUE(log.contains("Parlo clear obj pool"));
    EXPECT_EQ(CommonUIHandle::ObjPoolCount("item"), 0u);
    // The same step as above, so that a survivor here is not merely an object still waiting to be
    // destroyed.
    engine.step(0.02);
    EXPECT_TRUE(left);

    // An object that died with its holder is never handed out.
    CommonUIHandle::FreeToPool("item", *left);
    // FreeToPool moved the object under this holder, so destroying the holder takes the object
    // with it while the pool still has an entry for it. The lookup must notice the dead entry and
    // report a miss with a null output.
    destroyImmediate(ownHolder);
    GameObject* got = nullptr;
    EXPECT_FALSE(CommonUIHandle::TryGetObjFromPool("item", got));
    EXPECT_EQ(got, nullptr);
}

TEST_F(ChatUiShared, MaterialsComeThroughTheCurrentLoaderOnce) {
    auto mat = std::make_shared<Material>();
    mat->name = "GuildInviteTextMat";
    struct Case {
        const char* name;
        ChatAssetPtr served;
        bool cached;
        const char* line;
    } cases[] = {
        {"missing", nullptr, false, "Parlo get material failed"},
        {"wrong kind", assetOf(std::make_shared<Sprite>(), ChatAssetType::Sprite, "GuildInviteTextMat"),
         false, "Parlo get material failed"},
        {"served", assetOf(mat, ChatAssetType::Material, "GuildInviteTextMat"), true,
         "Parlo get material success: GuildInviteTextMat"},
    };
    ASSERT_EQ(CommonUIHandle::MaterialsName(), std::vector<std::string>{"GuildInviteTextMat"});
    // The order of the cases matters: a material that was fetched once is not asked for again, so
    // both failures have to come before the case that succeeds.
    for (const auto& c : cases) {
        auto loader = std::make_shared<TableLoader>();
        // The "missing" case leaves the table empty, so the loader answers null.
        if (c.served) loader->table["GuildInviteTextMat"] = c.served;
        ResourceManage::SetExector(loader);
        LogCapture log;
        CommonUIHandle::InitMaterialsPool();
        // Each round gets a new loader that is asked exactly once, which shows that a failed fetch
        // is not remembered and is tried again by the next InitMaterialsPool.
        EXPECT_EQ(loader->asked, std::vector<std::string>{"GuildInviteTextMat"}) << c.name;
        EXPECT_TRUE(log.contains(c.line)) << c.name;
        ChatAssetPtr got;
        EXPECT_EQ(CommonUIHandle::TryGetMateria("GuildInviteTextMat", got), c.cached) << c.name;
        if (c.cached) {
            EXPECT_EQ(got->as<Material>(), mat);
        }
    }
    // Cached names are not asked again.
    auto loader = std::make_shared<TableLoader>();
    ResourceManage::SetExector(loader);
    CommonUIHandle::InitMaterialsPool();
    EXPECT_TRUE(loader->asked.empty());
    ChatAssetPtr none;
    EXPECT_FALSE(CommonUIHandle::TryGetMateria("Other", none));
    EXPECT_EQ(none, nullptr);
}

TEST_F(ChatUiShared, EffectsDrawAboveTheChatCanvas) {
    GameObject& fx = GameObject::create("fx");
    auto& own = fx.addComponent<SpriteRenderer>();
    GameObject& child = GameObject::create("spark", &fx.transform());
    auto& sub = child.addComponent<SpriteRenderer>();
    GameObject& hidden = GameObject::create("hidden", &fx.transform());
    auto& off = hidden.addComponent<SpriteRenderer>();
    hidden.setActive(false);
    // One common starting value makes an untouched renderer easy to tell from a changed one.
    own.sortingOrder = sub.sortingOrder = off.sortingOrder = 7;

    struct Case {
        // A canvas order of -1 stands for "not set" and leaves the renderers at 7, which is why
        // that case runs first. Otherwise the result is canvas plus diff: 30 + 2 = 32 and 30 - 1 =
        // 29. Zero is a real order, so 0 + 0 overwrites the previous 29 with 0.
        int canvas, diff, expect;
    } cases[] = {{-1, 5, 7}, {30, 2, 32}, {30, -1, 29}, {0, 0, 0}};
    for (const auto& c : cases) {
        CommonUIHandle::InitCanvasRootSortingOrder(c.canvas);
        CommonUIHandle::SetObjSortingOrderWithDiff(fx, c.diff);
        EXPECT_EQ(own.sortingOrder, c.expect) << c.canvas << " " << c.diff;
        EXPECT_EQ(sub.sortingOrder, c.expect) << c.canvas << " " << c.diff;
        EXPECT_EQ(off.sortingOrder, 7) << "an inactive object keeps its order";
    }
    EXPECT_EQ(CommonUIHandle::GetCanvasRootSortingOrder(), 0);
    // The canvas order lives in a singleton, so the reset brings back the unset value -1.
    resetSingletons();
    EXPECT_EQ(CommonUIHandle::GetCanvasRootSortingOrder(), -1);
}

TEST_F(ChatUiShared, LayersReachEveryObjectBelow) {
    GameObject& root = GameObject::create("root");
    GameObject& a = GameObject::create("a", &root.transform());
    GameObject& a1 = GameObject::create("a1", &a.transform());
    GameObject& a11 = GameObject::create("a11", &a1.transform());
    GameObject& b = GameObject::create("b", &root.transform());
    b.setActive(false);
    GameObject& other = GameObject::create("other");

    // The recursive call starts with the children and leaves the root at layer 0; SetObjLayer sets
    // the root as well and then covers everything below it.
    CommonUIHandle::SetLayerRecursively(root, 3);
    EXPECT_EQ(root.layer(), 0) << "only what is below";
    CommonUIHandle::SetObjLayer(root, 5);
    // b is in the list although it is inactive: unlike the sorting order, a layer also reaches
    // inactive objects.
    for (GameObject* g : {&root, &a, &a1, &a11, &b}) EXPECT_EQ(g->layer(), 5) << g->name();
    EXPECT_EQ(other.layer(), 0);
}

TEST_F(ChatUiShared, TheCameraIsForgottenWithItsObject) {
    EXPECT_EQ(CommonUIHandle::GetUICamera(), nullptr);
    GameObject& g = GameObject::create("uiCamera");
    auto& cam = g.addComponent<Camera>();
    CommonUIHandle::InitUICamera(&cam);
    EXPECT_EQ(CommonUIHandle::GetUICamera(), &cam);
    // No step follows, so the stored camera must read as null as soon as its object is gone.
    destroyImmediate(g);
    EXPECT_EQ(CommonUIHandle::GetUICamera(), nullptr);
}

TEST_F(ChatUiShared, TheAvatarClickReachesTheHostHooks) {
    std::vector<std::string> clicked;
    // The prefixes tell the two hooks apart, so the final comparison proves that both ran, and in
    // the order of registration.
    ExtendHook::RegisterAvatarClickEvent([&](const std::string& id) { clicked.push_back("1:" + id); });
    ExtendHook::RegisterAvatarClickEvent([&](const std::string& id) { clicked.push_back("2:" + id); });
    GameObject& g = GameObject::create("chat");
    auto& ctrl = g.addComponent<ExtendController>();
    ClickUserAvatar e;
    // The id needs more than 32 bits, so a narrowing anywhere on the way to the decimal text would
    // change the result.
    e.userId = 1234567890123;
    ctrl.HandleClickUserAvatar(e);
    EXPECT_EQ(clicked, (std::vector<std::string>{"1:1234567890123", "2:1234567890123"}));
}

// A 2 x 2 picture as an uncompressed TGA file.
std::string tinyPicture() {
    // A TGA header is 18 bytes long; starting from zeros means no id field, no colour map and an
    // origin of 0.
    std::string t(18, '\0');
    t[2] = 2; // true colour
    // Width and height are 16-bit little-endian fields at 12 and 14. Setting the low bytes to 2 is
    // enough because the high bytes are already 0.
    t[12] = 2;
    t[14] = 2;
    t[16] = 24;
    // At 24 bits a pixel takes 3 bytes, so 2 x 2 pixels need exactly 12 bytes after the header.
    return t + std::string(12, '\x7f');
}

// The default loader reads the package's built-in resources, in the next
// frame for the background loads.
TEST_F(ChatUiShared, BuiltInResourcesComeFromThePackage) {
    test_support::TempDir pkg("chat_builtin");
    // The built-in lookups resolve against this folder, so it is set before the first load;
    // TearDown sets it back to empty.
    content::Resources::setPackagedFolder(pkg.path().string());
    test_support::writeText(pkg / "Resources/Sprites/icon.tga", tinyPicture());
    test_support::writeText(pkg / "Resources/Atlas/EmojiBig/smile.tga", tinyPicture());
    test_support::writeText(pkg / "Resources/Atlas/emoji_sheet.tga", tinyPicture());
    // The file defines one sprite, e1, on the sheet written above. It is later requested as just
    // "1", and the loader adds the rest of the name.
    test_support::writeText(pkg / "Resources/Atlas/ui30_emoji_1.atlas.json",
                            R"({"texture": "emoji_sheet.tga", "sprites": {"e1": [0, 0, 1, 1]}})");
    auto host = std::make_shared<TableLoader>();
    // The host loader is installed only to prove that it is bypassed: its asked list must stay
    // empty.
    ResourceManage::SetExector(host);

    auto icon = GetResourceSync<Sprite>().execute("Sprites/icon");
    ASSERT_TRUE(icon);
    // The sprite is named after the last part of the path, without folder or extension.
    EXPECT_EQ(icon->name, "icon");
    EXPECT_EQ(GetResourceSync<Material>().execute("Sprites/icon"), nullptr) << "another kind";
    EXPECT_EQ(GetResourceSync<Sprite>().execute("Sprites/none"), nullptr);
    EXPECT_TRUE(host->asked.empty()) << "the built-in package, never the host's loader";

    DefaultResourceExector loader;
    std::vector<std::string> seen;
    // Builds a success callback that records its label and the asset's name, or "none" for a null
    // asset, so that an empty success can be told from a failure.
    auto ok = [&seen](const char* what) {
        return [&seen, what](ChatAssetPtr a) {
            seen.push_back(std::string(what) + (a ? " " + a->name : " none"));
        };
    };
    auto failed = [&seen](const std::string& why) { seen.push_back("failed " + why); };
    loader.GetGuildIconAsync("icon", ok("guild"), failed);
    // A missing avatar is reported as a success with a null asset, while a missing emoji or atlas
    // below goes to the failure callback.
    loader.GetAvatarAsync("nobody", ok("avatar"), failed);
    loader.GetEmojiAsync(3, "smile", ok("emoji"), failed);
    loader.GetEmojiAsync(0, "frown", ok("emoji"), failed);
    loader.GetEmojiAtlasAsync("1", ok("atlas"), failed);
    loader.GetEmojiAtlasAsync("9", ok("atlas"), failed);
    loader.GetResourceAsync("Sprites/icon", ChatAssetType::Sprite, ok("resource"), failed);
    EXPECT_TRUE(seen.empty()) << "background loads complete in a later frame";
    engine.step(0.02);
    // One step delivers all seven answers, in the order in which they were requested.
    EXPECT_EQ(seen, (std::vector<std::string>{"guild icon", "avatar none", "emoji smile", "failed frown",
                                              "atlas ui30_emoji_1",
                                              "failed GetEmojiAtlasAsync failed: emojiAtlasName= 9",
                                              "resource icon"}));
}

TEST_F(ChatUiShared, DeveloperCommandsTouchNoStore) {
    // The guild channel is selected first so that the last check can show that none of the
    // commands changed the selection.
    SettingData::SetChannel(ChannelKey(ChannelType::GUILD));
    TestSendMessage send;
    send.execute();
    ASSERT_EQ(send.messages().size(), 1u);
    const CMessage& m = send.messages()[0];
    EXPECT_EQ(m.quasiMessageId, 100);
    EXPECT_EQ(m.timeStamp, 100);
    EXPECT_EQ(m.channelKey, ChannelKey(ChannelType::WORLD));
    EXPECT_EQ(m.messageType, MessageType::Text);
    EXPECT_EQ(m.message, TestSendMessage::DemoText(100, 2));
    // rfind with start 0 tests the beginning of the text only.
    EXPECT_EQ(m.message.rfind("100k", 0), 0u);
    // DemoText was asked for 2 lines, which are separated by a single newline.
    EXPECT_EQ(std::count(m.message.begin(), m.message.end(), '\n'), 1);
    // The remaining commands run only for their side effects, of which there must be none: no
    // pending message and the same selected channel.
    SetChannel().execute();
    InitData().execute();
    EXPECT_EQ(MessageData::PendingCount(), 0u);
    EXPECT_EQ(SettingData::SelectChannel(), ChannelKey(ChannelType::GUILD));
}

} // namespace
} // namespace zq::parlo
