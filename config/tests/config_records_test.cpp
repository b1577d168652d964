/*
 * Checks the configuration records from raw bytes up to the lookups built on them. Rows are made
 * with the FlatBuffers builder, bound through the GetRootAs functions or ConfigList, and read back
 * through the accessors. Further tests cover the factory and verifier, the name lookups of
 * ModelCfg, the choice of sound variant and quality level, and the write side of FEffect. The
 * verifier test also needs Model.bin from the package directory; the others make their own data.
 */
#include "config/buff_cfgs.h"
#include "config/config_factory.h"
#include "config/config_list.h"
#include "config/device_quality.h"
#include "config/effect_cfg.h"
#include "config/function_misc_cfgs.h"
#include "config/hero_cfg.h"
#include "config/model_cfg.h"
#include "config/skill_cfgs.h"
#include "config/sound_device_cfgs.h"
#include "config/sound_lang_variants.h"
#include "config/tests/cfg_test_buffers.h"

#include <gtest/gtest.h>

#include <random>

namespace zq {
namespace {

using namespace zq::test;
namespace fb = flatbuffers;

// One effect row exercising every accessor shape, present and absent.
CfgBuffer effectRow() {
    // Strings, vectors and nested tables are created first, since FlatBuffers does not allow it
    // while EffectCfgBuilder has its table open.
    fb::FlatBufferBuilder b;
    auto res = b.CreateString("fx_slash");
    // Written although empty, so that the test can tell an empty string from an absent one.
    auto head = b.CreateString("");
    auto hang = b.CreateVectorOfStrings({"0", "hand_r"});
    // A vector that is present but has no elements, the counterpart of CurveParam, which is never
    // added.
    auto hit = b.CreateVector(std::vector<float>{});
    auto off = fbs::CreateFVector3(b, 1, 2, 3);
    // The 0 is a null offset, which leaves Rotation out of the table.
    auto posRot = fbs::CreateFPosRot(b, off, 0);
    auto sounds = b.CreateVector(std::vector<fb::Offset<fbs::FSound>>{fbs::CreateFSound(b, 0.5f, 2003),
                                                                      fbs::CreateFSound(b, 0.7f, 2004)});
    fbs::EffectCfgBuilder e(b);
    e.add_Id(3003);
    e.add_ResName(res);
    e.add_HeadName(head);
    e.add_HangPoint(hang);
    e.add_HitTime(hit);
    e.add_HangPosRot(posRot);
    e.add_Sound(sounds);
    // Fields not added up to here, such as Speed and EnemyEffectId, are the absent cases of the
    // test.
    e.add_DurTime(1.5f);
    return share(finish(b, e.Finish().o));
}

// Compares three states of a field: present with a value, present but empty, and absent. Strings
// keep the last two apart, while the list getters of scalar vectors give none for both.
TEST(CfgAccessors, EveryShapeReadsItsFieldOrItsAbsentDefault) {
    auto fx = EffectCfg::GetRootAsEffectCfg(effectRow());
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->Id(), 3003);
    EXPECT_FLOAT_EQ(fx->DurTime(), 1.5f);
    EXPECT_EQ(fx->Speed(), 0.0f) << "absent scalar";
    EXPECT_EQ(fx->ResName(), "fx_slash");
    EXPECT_EQ(fx->HeadName(), "") << "a present empty string is not null";
    EXPECT_EQ(fx->EnemyEffectId(), 0);

    // Strings and their vectors.
    EXPECT_EQ(fx->HangPointLength(), 2);
    EXPECT_EQ(fx->GetHangPoint(1), "hand_r");
    // With two entries the valid indexes are 0 and 1; one past the end and a negative index both
    // give none.
    EXPECT_EQ(fx->GetHangPoint(2), std::nullopt) << "past the end";
    EXPECT_EQ(fx->GetHangPoint(-1), std::nullopt);
    EXPECT_EQ(fx->GetHangPointList(), (std::vector<std::string>{"0", "hand_r"}));
    EXPECT_EQ(fx->ResNameAllLength(), 0);
    EXPECT_EQ(fx->GetResNameAllList(), std::nullopt);

    // Scalar vectors: present-empty and absent read the same.
    EXPECT_EQ(fx->HitTimeLength(), 0);
    EXPECT_EQ(fx->GetHitTimeList(), std::nullopt);
    // A scalar getter has no way to say none, so an index outside the vector reads as zero.
    EXPECT_EQ(fx->GetHitTime(0), 0.0f);
    EXPECT_EQ(fx->GetCurveParamList(), std::nullopt);

    // Nested tables.
    auto pr = fx->HangPosRot();
    ASSERT_TRUE(pr);
    ASSERT_TRUE(pr->Offset());
    EXPECT_EQ(pr->Offset()->Z(), 3.0f);
    EXPECT_FALSE(pr->Rotation()) << "absent nested table";
    FVector3 keep;
    // This getter shape fills an object the caller owns and returns its address. When the nested
    // table is absent it returns null and does not rebind the object, so keep still reads Y as 2
    // from the offset (1, 2, 3).
    ASSERT_TRUE(pr->GetOffset(keep));
    EXPECT_EQ(pr->GetRotation(keep), nullptr);
    EXPECT_EQ(keep.Y(), 2.0f) << "left where it pointed";

    // Vectors of tables.
    EXPECT_EQ(fx->SoundLength(), 2);
    EXPECT_EQ(fx->GetSound(1)->SoundId(), 2004);
    EXPECT_FALSE(fx->GetSound(2));
    FSound s;
    EXPECT_EQ(fx->GetSound(s, 0), &s);
    EXPECT_FLOAT_EQ(s.Delay(), 0.5f);
    // The same rule holds for an index past the end: s stays on entry 0 and still reads sound
    // 2003.
    EXPECT_EQ(fx->GetSound(s, 5), nullptr);
    EXPECT_EQ(s.SoundId(), 2003);
    auto list = fx->GetSoundList();
    ASSERT_TRUE(list);
    EXPECT_EQ((*list)[1].SoundId(), 2004);
    EXPECT_EQ(fx->GetHangPosRandomList(), std::nullopt);

    // An unbound record reads every field as absent.
    EffectCfg empty;
    // No buffer is behind this record, yet the getters return their absent values and need no
    // check by the caller.
    EXPECT_EQ(empty.Id(), 0);
    EXPECT_EQ(empty.ResName(), std::nullopt);
    EXPECT_EQ(empty.SoundLength(), 0);
    EXPECT_FALSE(empty.HangPosRot());
}

TEST(CfgAccessors, RootConstructorsRefuseBuffersThatDoNotVerify) {
    // Copies the bytes out, so they outlive the temporary shared pointer.
    auto bytes = *effectRow();
    // The cuts leave nothing, fewer bytes than the 4-byte root offset, and half of the row.
    for (std::size_t n : {std::size_t{0}, std::size_t{3}, bytes.size() / 2}) {
        CfgBytes cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        EXPECT_FALSE(EffectCfg::GetRootAsEffectCfg(share(cut))) << n;
    }
    // A null buffer is answered with a null record, not an exception.
    EXPECT_FALSE(EffectCfg::GetRootAsEffectCfg(nullptr));
    // FlatBuffers tables carry no type name, so verification checks only that the fields fit the
    // layout. A hero table file can therefore pass as a model row.
    auto model = ModelCfg::GetRootAsModelCfg(share(heroFile({1})));
    EXPECT_TRUE(model) << "any table verifies as a model row whose fields are absent or fit";
    // The ModelCfg constructor starts this flag as false, and binding to a row does not run
    // ParseSelfClass.
    EXPECT_FALSE(model->HasParsed);
    EXPECT_TRUE(MiscCfg::GetRootAsMiscCfg(share(heroFile({1}))));
}

TEST(ConfigListTest, CountsAndBindsRows) {
    // The ids are out of order on purpose: rows are reached by position, so index 1 gives id 3.
    auto buffer = share(heroFile({5, 3, 9}));
    ConfigList list = ConfigList::GetRootAsList(buffer);
    EXPECT_EQ(list.Count(), 3);
    HeroCfg hero;
    EXPECT_EQ(list.GetCfg(hero, 1), &hero);
    EXPECT_EQ(hero.Id(), 3);
    EXPECT_EQ(hero.Model(), 7);
    // Index 3 equals the count and is the first one past the end.
    EXPECT_EQ(list.GetCfg(hero, 3), nullptr);
    EXPECT_EQ(hero.Id(), 3) << "left as it was";

    fb::FlatBufferBuilder b;
    // A root table without any field has no row vector, which counts as zero rows and not as a
    // broken file.
    auto empty = share(finish(b, b.EndTable(b.StartTable())));
    EXPECT_EQ(ConfigList::GetRootAsList(empty).Count(), 0);
    EXPECT_EQ(ConfigList::GetRootAsList(empty).GetCfg(hero, 0), nullptr);
    // Unlike the GetRootAs functions of the records, which return null, the list throws for a null
    // buffer and for one that does not verify.
    EXPECT_THROW(ConfigList::GetRootAsList(nullptr), CfgError);
    EXPECT_THROW(ConfigList::GetRootAsList(share(CfgBytes{1, 2})), CfgError);
}

TEST(ConfigFactoryTest, CreatesEmptyRecordsOfTheLoadedRowTypes) {
    // Here made says whether a list is expected at all, and parsed is the HasParsed flag expected
    // of new records. A count of 0 still makes a list, an empty one, while a negative count or a
    // type without a factory branch makes none.
    struct Case {
        std::type_index type;
        int count;
        bool made;
        bool parsed;
    } cases[] = {
        {typeid(ModelCfg), 3, true, false},      {typeid(HeroCfg), 2, true, true},
        {typeid(EffectCfg), 1, true, true},      {typeid(Sound2LangCodeCfg), 1, true, true},
        {typeid(BuffCfg), 0, true, true},        {typeid(CfgBase), 1, false, false},
        {typeid(FunctionsCfg), 1, false, false}, {typeid(MiscCfg), 1, false, false},
        {typeid(int), 1, false, false},          {typeid(HeroCfg), -1, false, false},
    };
    for (const auto& c : cases) {
        auto list = ConfigFactory::CreateCfgByType(c.type, c.count);
        ASSERT_EQ(list.has_value(), c.made) << c.type.name();
        // The assertion above has already matched the expectation, so a missing list is correct
        // here and has no records to check.
        if (!list) continue;
        ASSERT_EQ(static_cast<int>(list->size()), c.count);
        for (const auto& r : *list) {
            // typeid of a reference to a polymorphic object gives its dynamic type, which proves
            // that the factory made the derived record.
            const CfgBase& record = *r;
            EXPECT_EQ(std::type_index(typeid(record)), c.type);
            EXPECT_EQ(r->HasParsed, c.parsed);
            EXPECT_FALSE(r->IsBound());
        }
    }
    // Names and types convert both ways, and a type the factory does not make has no entry by
    // name.
    EXPECT_EQ(ConfigFactory::TypeByName("ModelCfg"), std::type_index(typeid(ModelCfg)));
    EXPECT_FALSE(ConfigFactory::TypeByName("MiscCfg"));
    EXPECT_EQ(ConfigFactory::TypeName(typeid(DeviceCfg)), "DeviceCfg");
}

TEST(ConfigFactoryTest, TheVerifierRefusesEveryTruncationAndSurvivesCorruption) {
    CfgBytes model = readFile(ZQ_PACKAGE_DIR "/Config/Model.bin");
    // readFile returns empty bytes when it cannot open the file. Stopping here keeps the
    // truncation loop from passing with no rounds and the modulo below from dividing by zero.
    ASSERT_GT(model.size(), 100u);
    EXPECT_TRUE(ConfigFactory::VerifyCfgFile(typeid(ModelCfg), model));
    // The factory has no branch for FunctionsCfg, so it is refused even with a well-formed file.
    EXPECT_FALSE(ConfigFactory::VerifyCfgFile(typeid(FunctionsCfg), model));
    // Tries every proper prefix, from no bytes to one byte short; the full file was accepted
    // above.
    for (std::size_t n = 0; n < model.size(); ++n) {
        CfgBytes cut(model.begin(), model.begin() + static_cast<long>(n));
        EXPECT_FALSE(ConfigFactory::VerifyCfgFile(typeid(ModelCfg), cut)) << "cut at " << n;
    }
    // Corrupted bytes either fail or read entirely inside the buffer.
    std::mt19937 rng(7);
    // The generator has a fixed seed, so a failing round can be repeated by running the test
    // again.
    for (int round = 0; round < 2000; ++round) {
        CfgBytes bad = model;
        // Changes at most three bytes, as positions can coincide and a new value can equal the old
        // one.
        for (int k = 0; k < 3; ++k) bad[rng() % bad.size()] = static_cast<std::uint8_t>(rng());
        // Refused files end here. Only those that pass the verifier are read, since its acceptance
        // is what promises that reads stay inside the buffer.
        if (!ConfigFactory::VerifyCfgFile(typeid(ModelCfg), bad)) continue;
        auto buffer = share(bad);
        ConfigList list = ConfigList::GetRootAsList(buffer);
        for (int j = 0; j < list.Count(); ++j) {
            ModelCfg m;
            list.GetCfg(m, j);
            // CfgError is an accepted outcome, because damage can leave the layout valid and still
            // remove a name or make two bones equal.
            try {
                m.ParseSelfClass();
            } catch (const CfgError&) {
            }
            (void)m.ResName();
            (void)m.GetBoneOffset("head");
            (void)m.GetSubModelList();
        }
    }
}

// Model rows for the lookups.
CfgBuffer modelRow(const std::function<void(fb::FlatBufferBuilder&, fbs::ModelCfgBuilder&)>& fill,
                   const std::function<void(fb::FlatBufferBuilder&)>& before = nullptr) {
    fb::FlatBufferBuilder b;
    (void)before;
    fbs::ModelCfgBuilder m(b);
    // The model table is already open when fill runs, so it can add scalars and finished offsets
    // but cannot create strings or vectors.
    fill(b, m);
    return share(finish(b, m.Finish().o));
}

// A null anim leaves the name out. Empty ids write an empty effect vector, whereas withFxs set to
// false writes no vector at all.
fb::Offset<fbs::FAnimFx> animFx(fb::FlatBufferBuilder& b, const char* anim, std::vector<int> ids,
                                bool withFxs = true) {
    std::vector<fb::Offset<fbs::FEffect>> fxs;
    for (int id : ids) fxs.push_back(FEffect::CreateFEffect(b, id, 0.1f, 0));
    auto v = withFxs ? b.CreateVector(fxs) : 0;
    // The name string is an argument, so it is finished before CreateFAnimFx opens its table.
    return fbs::CreateFAnimFx(b, anim ? b.CreateString(anim) : 0, v);
}

TEST(ModelCfgTest, ParseBuildsTheNameLookups) {
    fb::FlatBufferBuilder b;
    // Holds a repeated animation, one with an empty effect vector and one without a vector.
    std::vector<fb::Offset<fbs::FAnimFx>> fx{animFx(b, "attack", {1, 2}), animFx(b, "idle", {}),
                                             animFx(b, "attack", {3}), animFx(b, "run", {}, false)};
    auto fxv = b.CreateVector(fx);
    // Two sounds for attack stand around one for dead, to show that grouping keeps file order.
    std::vector<fb::Offset<fbs::FAnimSound>> snd{
        fbs::CreateFAnimSound(b, b.CreateString("attack"), 11, 0.1f),
        fbs::CreateFAnimSound(b, b.CreateString("dead"), 12, 0),
        fbs::CreateFAnimSound(b, b.CreateString("attack"), 13, 0.3f)};
    auto sndv = b.CreateVector(snd);
    // The second bone has a name but no path.
    std::vector<fb::Offset<fbs::FBone>> bones{
        fbs::CreateFBone(b, b.CreateString("head"), b.CreateString("root/head")),
        fbs::CreateFBone(b, b.CreateString("tail"), 0)};
    auto bonev = b.CreateVector(bones);
    // The entry for hand has no offset, and head appears twice with different ones.
    std::vector<fb::Offset<fbs::FHitBone>> roots{
        fbs::CreateFHitBone(b, b.CreateString("hand"), 0),
        fbs::CreateFHitBone(b, b.CreateString("head"), fbs::CreateFVector3(b, 0, 0.5f, 0)),
        fbs::CreateFHitBone(b, b.CreateString("head"), fbs::CreateFVector3(b, 9, 9, 9))};
    auto rootv = b.CreateVector(roots);
    fbs::ModelCfgBuilder m(b);
    m.add_Id(1001);
    m.add_AnimFx(fxv);
    m.add_AnimSound(sndv);
    m.add_Bone(bonev);
    m.add_RootBone(rootv);
    auto model = ModelCfg::GetRootAsModelCfg(share(finish(b, m.Finish().o)));
    ASSERT_TRUE(model);

    // The row is bound, but its dictionaries do not exist yet, so lookups give null and do not
    // throw.
    EXPECT_EQ(model->GetBonePath("head"), nullptr) << "nothing before the parse";
    EXPECT_EQ(model->GetAnimFx("attack"), nullptr);
    EXPECT_EQ(model->GetAnimSound("attack"), nullptr);
    model->ParseSelfClass();

    EXPECT_EQ(*model->GetBonePath("head"), "root/head");
    // The bone is in the dictionary with an empty optional, which GetBonePath turns into null just
    // like an unknown name.
    EXPECT_EQ(model->GetBonePath("tail"), nullptr) << "a bone without a path";
    EXPECT_EQ(model->GetBonePath("Head"), nullptr) << "exact case";
    EXPECT_EQ(model->GetBonePath(std::nullopt), nullptr);
    // Entry 0 stores {1, 2} under attack and entry 2 then assigns {3} to the same key.
    EXPECT_EQ(*model->GetAnimFx("attack"), (std::vector<int>{3})) << "the later entry wins";
    // A known animation without effects gives a pointer to an empty vector, while an unknown one
    // gives null.
    EXPECT_EQ(*model->GetAnimFx("idle"), (std::vector<int>{})) << "empty, not null";
    EXPECT_EQ(*model->GetAnimFx("run"), (std::vector<int>{}));
    EXPECT_EQ(model->GetAnimFx("walk"), nullptr);
    EXPECT_EQ(model->GetAnimFx(std::nullopt), nullptr);
    auto sounds = model->GetAnimSound("attack");
    ASSERT_TRUE(sounds);
    // Entries 0 and 2 were appended under attack, giving sounds 11 and 13; sound 12 is stored
    // under dead.
    ASSERT_EQ(sounds->size(), 2u);
    EXPECT_EQ((*sounds)[0].SoundId(), 11);
    EXPECT_EQ((*sounds)[1].SoundId(), 13);
    // An integer argument selects the generated accessor, which reads the entry from the row and
    // not from the dictionary.
    EXPECT_EQ(model->GetAnimFx(0)->Anim(), "attack") << "the index accessor beside the name lookup";

    // The scan passes hand, stops at the first head with (0, 0.5, 0) and never reaches (9, 9, 9).
    EXPECT_EQ(model->GetBoneOffset("head").y, 0.5f) << "the first entry wins";
    // The name matches but there is no offset to read, so the result is the zero vector.
    EXPECT_EQ(model->GetBoneOffset("hand").y, 0.0f) << "an entry without an offset";
    EXPECT_EQ(model->GetBoneOffset("foot").x, 0.0f);
    EXPECT_EQ(model->GetBoneOffset(std::nullopt).z, 0.0f);
}

TEST(ModelCfgTest, AModelWithoutEntriesLooksUpNothing) {
    auto model = ModelCfg::GetRootAsModelCfg(modelRow([](auto&, auto& m) { m.add_Id(5); }));
    ASSERT_TRUE(model);
    // With no entries the parse creates no dictionary, and the lookups must accept that as they
    // accept an unknown name.
    model->ParseSelfClass();
    EXPECT_EQ(model->GetBonePath("head"), nullptr);
    EXPECT_EQ(model->GetAnimFx("attack"), nullptr);
    EXPECT_EQ(model->GetAnimSound("attack"), nullptr);
    EXPECT_EQ(model->GetBoneOffset("head").y, 0.0f);
}

TEST(ModelCfgTest, ParseRefusesRepeatedBonesAndNamelessEntries) {
    struct Case {
        const char* what;
        std::function<void(fb::FlatBufferBuilder&, fbs::ModelCfgBuilder&)> fill;
    };
    fb::FlatBufferBuilder b1;
    // The paths differ, but the name alone is the key, so the second entry is refused.
    auto twice = b1.CreateVector(std::vector<fb::Offset<fbs::FBone>>{
        fbs::CreateFBone(b1, b1.CreateString("head"), b1.CreateString("a")),
        fbs::CreateFBone(b1, b1.CreateString("head"), b1.CreateString("b"))});
    fbs::ModelCfgBuilder m1(b1);
    m1.add_Bone(twice);
    auto repeated = share(finish(b1, m1.Finish().o));

    fb::FlatBufferBuilder b2;
    // The null name leaves Anim absent, while the effect list itself is complete.
    auto nameless = b2.CreateVector(std::vector<fb::Offset<fbs::FAnimFx>>{animFx(b2, nullptr, {1})});
    fbs::ModelCfgBuilder m2(b2);
    m2.add_AnimFx(nameless);
    auto noName = share(finish(b2, m2.Finish().o));

    fb::FlatBufferBuilder b3;
    // The 0 in place of the name offset leaves Anim absent for a sound entry.
    auto namelessSound =
        b3.CreateVector(std::vector<fb::Offset<fbs::FAnimSound>>{fbs::CreateFAnimSound(b3, 0, 1, 0)});
    fbs::ModelCfgBuilder m3(b3);
    m3.add_AnimSound(namelessSound);
    auto noSoundName = share(finish(b3, m3.Finish().o));

    // These buffers are well formed as FlatBuffers, so binding succeeds and the error comes from
    // ParseSelfClass alone.
    for (const auto& buffer : {repeated, noName, noSoundName}) {
        auto model = ModelCfg::GetRootAsModelCfg(buffer);
        ASSERT_TRUE(model);
        EXPECT_THROW(model->ParseSelfClass(), CfgError);
    }
}

TEST(SoundLangVariantsTest, PicksTheVariantOfTheLanguage) {
    fb::FlatBufferBuilder b;
    // Writes a table file in a builder of its own, reads it back through ConfigList and passes the
    // records to Build, so the whole way from bytes to map is covered.
    auto rowsOf = [&](std::vector<std::pair<int, std::vector<std::string>>> rows) {
        fb::FlatBufferBuilder lb;
        std::vector<fb::Offset<void>> out;
        for (auto& [id, codes] : rows) {
            auto v = lb.CreateVectorOfStrings(codes);
            fbs::Sound2LangCodeCfgBuilder r(lb);
            r.add_Id(id);
            r.add_LangCode(v);
            out.push_back(fb::Offset<void>(r.Finish().o));
        }
        auto vec = lb.CreateVector(out);
        auto start = lb.StartTable();
        lb.AddOffset(4, vec);
        auto buffer = share(finish(lb, lb.EndTable(start)));
        ConfigList list = ConfigList::GetRootAsList(buffer);
        std::vector<std::shared_ptr<Sound2LangCodeCfg>> recs;
        for (int j = 0; j < list.Count(); ++j) {
            // GetCfg binds the object it is given, so a separate record is needed for each row
            // that is kept.
            auto r = std::make_shared<Sound2LangCodeCfg>();
            list.GetCfg(*r, j);
            recs.push_back(r);
        }
        return SoundLangVariants::Build(recs);
    };
    // Gives en 1, ja 2, ko 3, zh 4 and fr 7. Row 2 names en as well, but the code is already taken
    // by then.
    auto variants = rowsOf({{1, {"en"}}, {2, {"ja", "en"}}, {3, {"ko"}}, {4, {"zh"}}, {7, {"fr"}}});
    // Res2 is empty and Res4 is never added, the two ways in which a mapped variant can fall back
    // to Res.
    auto r1 = b.CreateString("v_en"), r2 = b.CreateString(""), r3 = b.CreateString("v_ko"),
         res = b.CreateString("v");
    fbs::SoundCfgBuilder s(b);
    s.add_Id(1);
    s.add_Res(res);
    s.add_Res1(r1);
    s.add_Res2(r2);
    s.add_Res3(r3);
    auto sound = SoundCfg::GetRootAsSoundCfg(share(finish(b, s.Finish().o)));
    ASSERT_TRUE(sound);
    struct Case {
        const char* lang;
        const char* res;
    } cases[] = {
        {"en", "v_en"},              // the lower row id wins a code named twice
        {"ja", "v"},                 // the variant's field is empty
        {"ko", "v_ko"}, {"zh", "v"}, // the variant's field is absent
        {"fr", "v"},                 // a row id outside 1..4
        {"de", "v"},                 // a code no row names
        {"EN", "v"},                 // codes compare exactly
    };
    for (const auto& c : cases) EXPECT_EQ(SoundLangVariants::Pick(*sound, variants, c.lang), c.res) << c.lang;
    // An empty map finds no code, so Pick returns Res even though Res1 holds an English variant.
    EXPECT_EQ(SoundLangVariants::Pick(*sound, {}, "en"), "v") << "no variant table";
}

TEST(DeviceQualityTest, ModelNamesBeforeGpuNames) {
    // Each row comes from its own buffer, with both name lists present even when a case uses only
    // one.
    auto row = [](int id, std::vector<std::string> models, std::vector<std::string> gpus) {
        fb::FlatBufferBuilder b;
        auto a = b.CreateVectorOfStrings(models);
        auto g = b.CreateVectorOfStrings(gpus);
        fbs::DeviceCfgBuilder d(b);
        d.add_Id(id);
        d.add_Android(a);
        d.add_GraphicsName(g);
        return DeviceCfg::GetRootAsDeviceCfg(share(finish(b, d.Finish().o)));
    };
    // Row ids follow kFirstRowId + k, but Pick judges by position in the array and does not read
    // the id.
    DeviceQuality::Rows rows{row(10, {"Low-1"}, {"Mali-400"}), row(11, {"Mid-1"}, {"Adreno (TM) 5"}),
                             row(12, {"High-1", "Dual"}, {"Adreno (TM) 6"}),
                             row(13, {"Top-1"}, {"Adreno (TM) 7"})};
    // In lower case, "ADRENO (tm) 640" contains the level 2 entry "adreno (tm) 6" but not the
    // level 1 entry "adreno (tm) 5", so the expected level is 2.
    struct Case {
        const char* model;
        const char* gpu;
        std::optional<int> level;
    } cases[] = {
        {"Top-1", "", 3},
        {"High-1", "Mali-400 MP", 2}, // the model wins over a GPU match of a lower row
        {"Dual", "", 2},
        {"high-1", "", std::nullopt},    // model names compare exactly
        {"Other", "ADRENO (tm) 640", 2}, // GPU names ignore case and match as a part
        {"Other", "Qualcomm Adreno (TM) 530", 1},
        {"Other", "Mali-400", 0},
        {"Other", "PowerVR", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceQuality::Pick(rows, c.model, c.gpu), c.level) << c.model << c.gpu;
    // Top-1 belongs to the row left out, so the model pass finds nothing and the GPU pass decides.
    // The result is still 2, because null rows keep their place and do not shift the levels.
    DeviceQuality::Rows partial{nullptr, nullptr, rows[2], nullptr};
    EXPECT_EQ(DeviceQuality::Pick(partial, "Top-1", "Adreno (TM) 6xx"), 2) << "missing rows are skipped";
}

TEST(FEffectTest, TheWriteSideOmitsDefaults) {
    fb::FlatBufferBuilder b;
    // All three values equal their defaults, so the table is written without fields.
    auto withDefaults = FEffect::CreateFEffect(b, 0, 0, 0);
    b.Finish(withDefaults);
    auto fx =
        FEffect::GetRootAsFEffect(share(CfgBytes(b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize())));
    ASSERT_TRUE(fx);
    // The getter returns 0 for an absent id and for a stored 0 alike, so the vtable is asked
    // directly.
    EXPECT_FALSE(reinterpret_cast<const flatbuffers::Table*>(fx->fb())->CheckField(fbs::FEffect::VT_ID));
    fb::FlatBufferBuilder b2;
    b2.Finish(FEffect::CreateFEffect(b2, 42, 0.25f, 0));
    auto fx2 = FEffect::GetRootAsFEffect(
        share(CfgBytes(b2.GetBufferPointer(), b2.GetBufferPointer() + b2.GetSize())));
    EXPECT_EQ(fx2->Id(), 42);
    // 0.25 is exact in binary floating point, so plain equality is enough.
    EXPECT_EQ(fx2->Delay(), 0.25f);
    // Only the duration is 0 in this table, which shows that defaults are dropped field by field.
    EXPECT_FALSE(
        reinterpret_cast<const flatbuffers::Table*>(fx2->fb())->CheckField(fbs::FEffect::VT_DURATION));
}

} // namespace
} // namespace zq
