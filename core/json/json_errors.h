#pragma once
#include <stdexcept>
#include <string>

namespace zq {

// Every failure of the JSON reader and writer derives from JsonError, so a
// caller that only wants "did it work" catches one type; the kinds below stay
// distinguishable for callers that care.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Malformed text where a specific form is required, a number or date text that
// does not convert, an enumeration text that names no member, nesting deeper
// than the reader's limit.
class JsonFormatError : public JsonError {
public:
    using JsonError::JsonError;
};

// An integer outside the width it is read into.
class JsonOverflowError : public JsonError {
public:
    using JsonError::JsonError;
};

// A read at the end of the text (an empty text, an unterminated string, "[1,"),
// a colour or hash text too short, a nested array row longer than its dimension.
class JsonOutOfRangeError : public JsonError {
public:
    using JsonError::JsonError;
};

// The text holds a value of another kind than the one the target type needs
// (a string where a record is expected), or a value the target refuses
// (a dictionary key given twice, an absent key).
class JsonTypeError : public JsonError {
public:
    using JsonError::JsonError;
};

// The writer was handed a value nested deeper than its limit.
class JsonWriteError : public JsonError {
public:
    using JsonError::JsonError;
};

} // namespace zq
