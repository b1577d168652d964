/*
 * Answers a request inside the call itself; for a missing name fail, when given, runs before done
 * gets its null.
 */
#include "ui/ui_template_map.h"

#include "platform/engine/game_object.h"

namespace zq {

void UITemplateMap::LoadPrefabAsync(int, const std::string& name, PathCallback, Done done, PathCallback fail,
                                    bool) {
    auto it = templates.find(name);
    if (it == templates.end()) {
        if (fail) fail(name);
        done(nullptr);
        return;
    }
    done(it->second.get());
}

} // namespace zq
