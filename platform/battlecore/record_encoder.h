#pragma once
#include "platform/battlecore/battle_record_table.h"

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace zq::battlecore {

// A record that cannot be written as asked; the text names the record, its
// opcode and the field.
struct RecordError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "CreateChar (opcode 2)".
std::string describeRecord(const RecordInfo& r);

// Appends one whole record (opcode, then the fields in order) made from the
// given numbers. Integer fields take the value truncated toward zero and
// refuse one that is not finite or outside the field's range; float fields
// take any number that a single holds (nan and inf too).
void encodeRecord(const RecordInfo& r, std::span<const double> values, std::vector<unsigned char>& out);

// The record's fields read back as numbers (for the replay text).
std::vector<double> decodeFields(const RecordInfo& r, const unsigned char* fields);

} // namespace zq::battlecore
