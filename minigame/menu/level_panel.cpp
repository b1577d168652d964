/*
 * Reads a typed level number, checks it against 1 to LEVEL_COUNT and hands it to the menu. Only an
 * accepted number changes the level to play, refreshes the menu's label and closes the panel.
 */
#include "minigame/menu/level_panel.h"

#include "minigame/menu/menu_controller.h"
#include "minigame/save/utils.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/object_remap.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"

#include <charconv>
#include <string>

namespace zq::minigame {

namespace {

// The whole text as a decimal integer (a sign allowed), or nothing.
bool parseLevel(const std::string& text, int& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a minus sign but no plus, so a leading plus is skipped here.
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, out);
    // Requiring the end to be reached rejects "12a"; empty text and numbers too large for int fail
    // as well.
    return ec == std::errc() && end == last && first != last;
}

} // namespace

void LevelPanel::remapReferences(const ObjectRemap& copies) {
    copies.apply(btnSelectLevel);
    copies.apply(inputField);
}

void LevelPanel::OnClickSelectLevel() {
    const InputField* input = inputField.get();
    int parsed = 0;
    const bool isNumber = input && parseLevel(input->text(), parsed);
    if (isNumber) level = parsed;
    if (!isNumber || level < 1 || level > LEVEL_COUNT) {
        EngineLog::instance().error("关卡输入错误！！！ 请输入1~94");
        return;
    }
    // The stored index counts from zero while the player counts from one: 94 is kept as 93.
    Utils::LEVEL_INDEX = level - 1;
    if (MenuController* menu = MenuController::Instance()) menu->ShowLevel(level);
    gameObject().setActive(false);
}

bool LevelPanel::onMessage(std::string_view method) {
    return runNamed(*this, method, {{"OnClickSelectLevel", &LevelPanel::OnClickSelectLevel}});
}

} // namespace zq::minigame
