/*
 * Builds fixed tables from system keys to resource names out of a few shared lists. The same lists
 * feed the table split by group and the flat one, so an edit to a list changes both. Entries keep
 * the order of the lists.
 */
#include "resources/update/sys_funcs_update_order_cofig.h"

namespace zq {

namespace {

using Names = SysFuncsUpdateOrderCofig::Names;
using SystemTable = SysFuncsUpdateOrderCofig::SystemTable;

// The fifteen names from bar009 to hum007 stand in the same order as the entries of kCharacters,
// so the two lists can be checked side by side.
const Names kCom0 = {"com0",   "uicom0", "fxcom0", "bar009", "bar010", "dem004", "dem003",
                     "dem002", "und005", "und004", "und003", "und009", "bar012", "und001",
                     "hum004", "hum012", "nat011", "hum007", "Character/an_empty_model_dont_delete",
                     "Character/an_empty_model_dont_delete_battle"};
const Names kCharacters = {"barbarian_009", "barbarian_010", "demon_004",   "demon_003", "demon_002",
                           "undead_005",    "undead_004",    "undead_003",  "undead_009", "barbarian_012",
                           "undead_001",    "human_004",     "human_012",   "nature_011", "human_007"};
// Group A1 after its first two systems (com0 and the character list).
const Names kA1Rest = {"lgn",  "chap1", "gud",  "camp", "wmp",   "ebat", "bat", "resu", "hsw",
                       "uslu", "hero",  "equip", "hupd", "useri", "mano", "field", "chat", "task",
                       "bag",  "mail",  "fed",  "shop", "npay",  "fbk",  "com1"};
const Names kA2 = {"pub", "gay", "temp", "afb", "com2", "chap2"};
const Names kC = {"maze",  "store", "peato", "fet",   "guild", "arena", "chap3", "eet",  "bny",
                  "chap4", "monu",  "reson", "chap5", "cssn",  "sbt",   "merc",  "chap6", "artif",
                  "chap7", "hlla",  "chap8", "ariny", "chap9", "starg", "chap10"};

// Each of these systems needs just the resource of its own name.
void addSelfNamed(SystemTable& t, const Names& keys) {
    // For "bag" this appends the pair "bag" and a list holding just "bag".
    for (const auto& k : keys) t.emplace_back(k, Names{k});
}

} // namespace

const std::vector<std::pair<std::string, SystemTable>>& SysFuncsUpdateOrderCofig::subpackageTacticsConfig() {
    // Built on the first call and shared afterwards. That call must not come from another file's
    // static initialiser, where the name lists may not exist yet.
    static const std::vector<std::pair<std::string, SystemTable>> table = [] {
        SystemTable a1{{"com0", kCom0}, {"character", kCharacters}};
        addSelfNamed(a1, kA1Rest);
        SystemTable a2, c;
        addSelfNamed(a2, kA2);
        addSelfNamed(c, kC);
        // B is present but has no systems. The moves spare copying the locals into the pairs, yet
        // the vector still copies the pairs, as initializer-list elements are const.
        return std::vector<std::pair<std::string, SystemTable>>{
            {"A1", std::move(a1)}, {"A2", std::move(a2)}, {"B", {}}, {"C", std::move(c)}};
    }();
    return table;
}

const SystemTable& SysFuncsUpdateOrderCofig::sysConfig() {
    static const SystemTable table = [] {
        // The character list has the key "model" here but "character" in group A1, so a key from
        // one table may be absent from the other.
        SystemTable t{{"com0", kCom0}, {"model", kCharacters}};
        addSelfNamed(t, kA1Rest);
        addSelfNamed(t, kA2);
        addSelfNamed(t, kC);
        return t;
    }();
    return table;
}

} // namespace zq
