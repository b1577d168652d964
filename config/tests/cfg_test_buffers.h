/*
 * Builds table files and rows in memory, or reads a file from disk, as the byte buffers that the
 * records are bound to.
 */
#pragma once
// Table files built in the tests with the FlatBuffers builder.
#include "config/cfg_table.h"
#include "config/schema/config_tables_generated.h"

#include <flatbuffers/flatbuffers.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace zq::test {

inline CfgBytes finish(flatbuffers::FlatBufferBuilder& b, flatbuffers::uoffset_t root) {
    // The root is wrapped as an untyped offset so that any table can be finished here. The bytes
    // are then copied, as the builder frees its own.
    b.Finish(flatbuffers::Offset<void>(root));
    return CfgBytes(b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize());
}

inline CfgBuffer share(CfgBytes bytes) { return std::make_shared<const CfgBytes>(std::move(bytes)); }

// A table file whose rows are made by `row` for each id.
template <class Row>
CfgBytes tableFile(const std::vector<int>& ids, Row row) {
    flatbuffers::FlatBufferBuilder b;
    std::vector<flatbuffers::Offset<void>> rows;
    // Rows are finished before the vector and the outer table start, because FlatBuffers cannot
    // nest them while building.
    for (int id : ids) rows.push_back(flatbuffers::Offset<void>(row(b, id).o));
    auto vec = b.CreateVector(rows);
    auto start = b.StartTable();
    // Offset 4 is the vtable slot of field 0, after two 16-bit sizes.
    b.AddOffset(4, vec);
    return finish(b, b.EndTable(start));
}

inline CfgBytes heroFile(const std::vector<int>& ids, short model = 7) {
    return tableFile(ids, [&](flatbuffers::FlatBufferBuilder& b, int id) {
        fbs::HeroCfgBuilder h(b);
        h.add_Id(id);
        h.add_Model(model);
        return h.Finish();
    });
}

inline CfgBytes readFile(const std::string& path) {
    // A file that cannot be opened gives empty bytes, not an error.
    std::ifstream in(path, std::ios::binary);
    return CfgBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace zq::test
