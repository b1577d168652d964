#pragma once
#include "platform/engine/component.h"

namespace zq {

// The sound manager. This form holds the single instance, set at creation;
// the listener, music players and effects arrive with the media platform.
class ZqSoundMgr : public Component {
public:
    static ZqSoundMgr* instance();
    const char* typeName() const override { return "ZqSoundMgr"; }
    void awake() override;
};

// Graphics quality. The class does not set its instance itself: whoever adds
// it stores it (the entry component does).
class ZqGfxMgr : public Component {
public:
    static ZqGfxMgr* instance();
    static void setInstance(ZqGfxMgr* m);
    const char* typeName() const override { return "ZqGfxMgr"; }
};

// The scene manager; the single instance is set at creation.
class ZqSceneMgr : public Component {
public:
    static ZqSceneMgr* instance();
    const char* typeName() const override { return "ZqSceneMgr"; }
    void awake() override;
};

} // namespace zq
