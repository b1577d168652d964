#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zq {

class Engine;
class GameObject;
class LayoutGroup;
class RectTransform;

// The layout groups under a root rectangle, parents before children, kept
// while the engine's structure version stands: a large window's layout pass
// then visits its few groups instead of every object and component below
// the root, which at a few thousand controls is most of the pass's memory
// traffic. Activity is not part of the structure, so each group's objects up
// to the root are checked for it at each pass.
class LayoutGroupIndex {
public:
    explicit LayoutGroupIndex(Engine& engine);

    struct Node {
        const GameObject* object;
        std::int32_t parent; // index in nodes, -1 below the root
    };
    struct Entry {
        LayoutGroup* group;
        std::int32_t node; // its object's node, -1 on the root itself
    };
    struct List {
        std::vector<Node> nodes;
        std::vector<Entry> groups;
    };
    // The groups under root (its own first) as the structure stands now.
    const List& under(const RectTransform& root);

private:
    Engine& engine_;
    std::uint64_t structure_ = 0;
    std::unordered_map<const RectTransform*, List> lists_;
};

} // namespace zq
