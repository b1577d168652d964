#pragma once
#include <functional>
#include <memory>
#include <string>

namespace zq {

class GameObject;

// Where the window manager gets window templates from and gives them back:
// the resource manager's prefab loading for resource type 1 (UI). The
// callbacks run on the main thread, possibly inside the request.
class UITemplateSource {
public:
    using PathCallback = std::function<void(const std::string&)>;
    // The template, or null when the load ended without one.
    using Done = std::function<void(const GameObject* tmpl)>;

    virtual ~UITemplateSource() = default;
    virtual void LoadPrefabAsync(int resType, const std::string& name, PathCallback notReady, Done done,
                                 PathCallback fail, bool async) = 0;
    virtual void Unload(int resType, const std::string& name) = 0;
    virtual void UnloadAtlasByUI(const std::string& name) = 0;
};

} // namespace zq
