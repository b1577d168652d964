/*
 * Stores request lines per system and in one shared journal, and turns values into the text those
 * lines use. The describe overloads for value lists and single values call each other, so a list
 * inside a list comes out as nested brackets.
 */
#include "battle/systems/request_log.h"

#include "core/common/zq_singleton.h"

#include <cstdio>

namespace zq {

namespace {
struct Journal : ZqSingleton<Journal> {
    std::deque<std::string> lines;
};

// The oldest line goes first: the 1001st pushes out the first.
void keep(std::deque<std::string>& lines, std::string line) {
    lines.push_back(std::move(line));
    while (lines.size() > RequestLog::kMaxLines) lines.pop_front();
}
} // namespace

void RequestLog::add(std::string line) {
    // The journal's copy is built before the line is moved into the system's own list.
    keep(Journal::Instance().lines, std::string(system_) + "." + line);
    keep(lines_, std::move(line));
    // clear() leaves this count alone, so it can exceed the lines still held.
    ++added_;
}

const std::deque<std::string>& RequestLog::journal() { return Journal::Instance().lines; }
void RequestLog::clearJournal() { Journal::Instance().lines.clear(); }

std::string RequestLog::number(double v) {
    char buf[32];
    // "%g" keeps six significant digits and drops trailing zeros, so 2.0 prints as 2.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string RequestLog::describe(const Value& v) {
    if (auto list = v.unbox<std::vector<Value>>()) return describe(*list);
    if (auto floats = v.unbox<std::vector<float>>()) return describe(floats.get());
    if (auto texts = v.unbox<std::vector<std::string>>()) return describe(texts.get());
    if (v.kind() == Value::Kind::Nil) return "none";
    if (v.kind() == Value::Kind::Float || v.kind() == Value::Kind::Double) return number(v.asNumber());
    return v.toString();
}

std::string RequestLog::describe(const std::vector<Value>& list) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + describe(list[i]);
    return out + "]";
}

std::string RequestLog::describe(const std::vector<float>* list) {
    if (!list) return "none";
    std::string out = "[";
    for (std::size_t i = 0; i < list->size(); ++i) out += (i ? ", " : "") + number((*list)[i]);
    return out + "]";
}

std::string RequestLog::describe(const std::vector<std::string>* list) {
    if (!list) return "none";
    std::string out = "[";
    // Texts are quoted, so a and b print as ["a", "b"].
    for (std::size_t i = 0; i < list->size(); ++i) out += (i ? ", \"" : "\"") + (*list)[i] + "\"";
    return out + "]";
}

} // namespace zq
