#pragma once
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zq::app {

// An executable's table of module rows (LuaModule, content::ContentModule)
// made from the shared rows: a row is removed or added by its name, so that
// a second executable states how it differs instead of copying the table.
// A name that is not there to remove, or already there to add, is refused
// (std::invalid_argument), so a renamed shared row cannot be missed.
template <class Row>
class ModuleTable {
public:
    explicit ModuleTable(std::span<const Row> rows) : rows_(rows.begin(), rows.end()) {}

    ModuleTable& remove(std::string_view name) {
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at(name)));
        return *this;
    }
    // At the end.
    ModuleTable& add(Row row) {
        refuseTaken(row.name);
        rows_.push_back(row);
        return *this;
    }
    // Right after the row named after.
    ModuleTable& addAfter(std::string_view after, Row row) {
        refuseTaken(row.name);
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at(after)) + 1, row);
        return *this;
    }

    std::span<const Row> rows() const { return rows_; }

private:
    std::size_t at(std::string_view name) const {
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].name == name) return i;
        throw std::invalid_argument("the module table has no row '" + std::string(name) + "'");
    }
    void refuseTaken(std::string_view name) const {
        for (const Row& r : rows_)
            if (r.name == name)
                throw std::invalid_argument("the module table has a row '" + std::string(name) + "' already");
    }

    std::vector<Row> rows_;
};

} // namespace zq::app
