/*
 * Generates one accessor class for each nested FlatBuffers table from the field lists in the
 * schema headers. It works in two passes: the first declares the classes and ties the generated
 * fbs types to them, the second defines them. A new table therefore needs an entry in the list and
 * a definition placed after the tables it holds. Extra members, as for FEffect, go in through the
 * variadic part of the defining macro.
 */
#pragma once
// The nested tables (F-tables) shared by the configuration records. Each is
// a view over the same buffer as the record it came from; every getter that
// returns one makes a new one. Fields start at index 0 (see cfg_table.h for
// the accessor shapes).
#include "config/cfg_table.h"
#include "config/schema/sub_tables_fields.h"
#include "config/schema/sub_tables_generated.h"

namespace zq {

// Expands the macro passed as X once for each type name. The order in this list does not matter,
// because it is used only for forward declarations and specializations.
#define ZQ_CFG_SUB_TABLES(X)                                                                                 \
    X(FAnimAnim)                                                                                             \
    X(FAnimFx) X(FAnimHide) X(FAnimMaterial) X(FAnimSound) X(FAnimTime) X(FAttackedDisplay) X(FBone)         \
        X(FBuffFx) X(FCameraItem) X(FCameraMove) X(FCameraShake) X(FColor) X(FDeadEffect) X(FEffect)         \
            X(FEquipModel) X(FHangPoint) X(FHitBone) X(FInt3) X(FLong3) X(FModelFx) X(FMoveOffset)           \
                X(FPosRot) X(FRoleTrans) X(FShowAct) X(FSound) X(FSubModel) X(FTrans) X(FTwoFloat)           \
                    X(FTwoInt) X(FTwoIntArray) X(FTwoLong) X(FVector3)

// Lets a template that knows only the generated type find its accessor class: fbs::FSound leads to
// FSound. An incomplete class is enough here, as the alias only names it.
#define ZQ_CFG_DECLARE_SUB_TABLE(Type)                                                                       \
    class Type;                                                                                              \
    template <>                                                                                              \
    struct CfgAccessorOf<fbs::Type> {                                                                        \
        using type = Type;                                                                                   \
    };
// Has to come before the definitions below, since a specialization must be declared before the
// first use that would instantiate the template for that type.
ZQ_CFG_SUB_TABLES(ZQ_CFG_DECLARE_SUB_TABLE)
#undef ZQ_CFG_DECLARE_SUB_TABLE

#define ZQ_CFG_DEFINE_SUB_TABLE(Type, ...)                                                                   \
    class Type : public CfgTable {                                                                           \
        ZQ_CFG_VIEW(::zq::fbs::Type)                                                                         \
        ZQ_CFG_ROOT_VIEW(Type)                                                                               \
        ZQ_FBS_FIELDS_##Type(ZQ_CFG_ACCESSOR) __VA_ARGS__                                                    \
    };

// In dependency order: a table is defined after the ones it holds.
ZQ_CFG_DEFINE_SUB_TABLE(FVector3)
ZQ_CFG_DEFINE_SUB_TABLE(FTrans)
ZQ_CFG_DEFINE_SUB_TABLE(FTwoInt)
ZQ_CFG_DEFINE_SUB_TABLE(FTwoFloat)
ZQ_CFG_DEFINE_SUB_TABLE(FTwoLong)
ZQ_CFG_DEFINE_SUB_TABLE(FInt3)
ZQ_CFG_DEFINE_SUB_TABLE(FLong3)
ZQ_CFG_DEFINE_SUB_TABLE(FColor)
ZQ_CFG_DEFINE_SUB_TABLE(FCameraItem)
ZQ_CFG_DEFINE_SUB_TABLE(FSound)
ZQ_CFG_DEFINE_SUB_TABLE(FBone)
ZQ_CFG_DEFINE_SUB_TABLE(FAnimAnim)
ZQ_CFG_DEFINE_SUB_TABLE(FAnimTime)
ZQ_CFG_DEFINE_SUB_TABLE(FAttackedDisplay)
ZQ_CFG_DEFINE_SUB_TABLE(FBuffFx)
ZQ_CFG_DEFINE_SUB_TABLE(FMoveOffset)
ZQ_CFG_DEFINE_SUB_TABLE(FShowAct)
ZQ_CFG_DEFINE_SUB_TABLE(FAnimHide)
ZQ_CFG_DEFINE_SUB_TABLE(FAnimSound)
ZQ_CFG_DEFINE_SUB_TABLE(FAnimMaterial)
ZQ_CFG_DEFINE_SUB_TABLE(FDeadEffect)
// The one F-table with a write side (nothing in the client writes tables).
ZQ_CFG_DEFINE_SUB_TABLE(
    FEffect,
    static flatbuffers::uoffset_t StartFEffect(flatbuffers::FlatBufferBuilder& builder) {
        // Returns the start position that EndFEffect needs to close the table. FlatBuffers builds
        // one table at a time, so no other table may be open.
        return builder.StartTable();
    } static void AddId(flatbuffers::FlatBufferBuilder& builder, std::int32_t id) {
        // AddElement skips a value equal to the default in its last argument, unless the builder
        // is told to force defaults. An id of 0 thus takes no field and reads back as 0.
        builder.AddElement<std::int32_t>(fbs::FEffect::VT_ID, id, 0);
    } static void AddDelay(flatbuffers::FlatBufferBuilder& builder, float delay) {
        // The default must agree with what the reader returns for an absent field, or a skipped
        // value would come back changed.
        builder.AddElement<float>(fbs::FEffect::VT_DELAY, delay, 0.0f);
    } static void AddDuration(flatbuffers::FlatBufferBuilder& builder, float duration) {
        builder.AddElement<float>(fbs::FEffect::VT_DURATION, duration, 0.0f);
    } static flatbuffers::Offset<fbs::FEffect>
        EndFEffect(flatbuffers::FlatBufferBuilder& builder, flatbuffers::uoffset_t start) {
            // EndTable returns a bare position; the typed offset keeps it from being stored where
            // another table type is expected.
            return flatbuffers::Offset<fbs::FEffect>(builder.EndTable(start));
        } static flatbuffers::Offset<fbs::FEffect>
            CreateFEffect(flatbuffers::FlatBufferBuilder& builder, std::int32_t id, float delay,
                          float duration) {
                // A caller has to create its effects before it opens the table or vector that
                // refers to them.
                auto start = StartFEffect(builder);
                // Fields may be added in any order, because the vtable records where each one
                // lies. For id 42, delay 0.25 and duration 0, only the id and the delay are
                // stored.
                AddDuration(builder, duration);
                AddDelay(builder, delay);
                AddId(builder, id);
                return EndFEffect(builder, start);
            })
ZQ_CFG_DEFINE_SUB_TABLE(FAnimFx)
ZQ_CFG_DEFINE_SUB_TABLE(FCameraMove)
ZQ_CFG_DEFINE_SUB_TABLE(FCameraShake)
ZQ_CFG_DEFINE_SUB_TABLE(FHitBone)
ZQ_CFG_DEFINE_SUB_TABLE(FPosRot)
ZQ_CFG_DEFINE_SUB_TABLE(FModelFx)
ZQ_CFG_DEFINE_SUB_TABLE(FEquipModel)
ZQ_CFG_DEFINE_SUB_TABLE(FHangPoint)
ZQ_CFG_DEFINE_SUB_TABLE(FRoleTrans)
ZQ_CFG_DEFINE_SUB_TABLE(FSubModel)
ZQ_CFG_DEFINE_SUB_TABLE(FTwoIntArray)

#undef ZQ_CFG_DEFINE_SUB_TABLE

} // namespace zq
