/*
 * Maps a runtime type to an entry holding the row type's name, a maker of empty records and a
 * verifier for its file. The calls search the entries in order, by type or by name, and then use
 * what the entry holds. The table is built on first use and is const from then on.
 */
#include "config/config_factory.h"

#include "config/buff_cfgs.h"
#include "config/effect_cfg.h"
#include "config/hero_cfg.h"
#include "config/model_cfg.h"
#include "config/skill_cfgs.h"
#include "config/sound_device_cfgs.h"

#include <array>

namespace zq {

namespace {

struct RowType {
    std::type_index type;
    const char* name;
    std::shared_ptr<CfgBase> (*make)();
    bool (*verify)(const CfgBytes&);
};

template <class T>
RowType rowType(const char* name) {
    // Neither lambda captures anything, which lets both convert to the plain function pointers in
    // RowType.
    return RowType{typeid(T), name, [] { return std::shared_ptr<CfgBase>(std::make_shared<T>()); },
                   [](const CfgBytes& bytes) {
                       // Table files of the full data are large: allow more
                       // tables than the library's default, keep its depth.
                       flatbuffers::Verifier v(bytes.data(), bytes.size(), 64, 100'000'000);
                       return v.VerifyBuffer<typename T::FbListType>(nullptr);
                   }};
}

#define ZQ_ROW(T) rowType<T>(#T)
const std::array<RowType, 15>& rowTypes() {
    // The size must match the list: type_index has no default constructor, so a missing entry does
    // not compile.
    static const std::array<RowType, 15> types{
        ZQ_ROW(BuffEffectCfg),  ZQ_ROW(BuffViewCfg),  ZQ_ROW(SkillEffectCfg),    ZQ_ROW(BattleSceneNodeCfg),
        ZQ_ROW(SoundCfg),       ZQ_ROW(ModelCfg),     ZQ_ROW(EffectCfg),         ZQ_ROW(BattleTextCfg),
        ZQ_ROW(CameraShakeCfg), ZQ_ROW(SkillViewCfg), ZQ_ROW(Sound2LangCodeCfg), ZQ_ROW(DeviceCfg),
        ZQ_ROW(HeroCfg),        ZQ_ROW(SkillCfg),     ZQ_ROW(BuffCfg),
    };
    return types;
}
#undef ZQ_ROW

const RowType* find(std::type_index type) {
    for (const auto& t : rowTypes())
        if (t.type == type) return &t;
    return nullptr;
}

} // namespace

std::optional<ConfigFactory::CfgList> ConfigFactory::CreateCfgByType(std::type_index type, int count) {
    const RowType* t = find(type);
    // A count of 0 passes and yields an empty list, which callers can tell from the nullopt of an
    // unknown type.
    if (!t || count < 0) return std::nullopt;
    CfgList list;
    list.reserve(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) list.push_back(t->make());
    return list;
}

bool ConfigFactory::VerifyCfgFile(std::type_index type, const CfgBytes& bytes) {
    const RowType* t = find(type);
    return t && t->verify(bytes);
}

std::optional<std::type_index> ConfigFactory::TypeByName(std::string_view name) {
    for (const auto& t : rowTypes())
        if (name == t.name) return t.type;
    return std::nullopt;
}

std::string ConfigFactory::TypeName(std::type_index type) {
    const RowType* t = find(type);
    // The fallback text is implementation-defined, and TypeByName does not map it back.
    return t ? t->name : type.name();
}

} // namespace zq
