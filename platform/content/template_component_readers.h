#pragma once
#include "platform/base/process_instance.h"
#include "platform/engine/asset.h"
#include "platform/engine/game_object.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq::content {

// The references a template's components make to other nodes of the same
// template (docs/CONTENT.md, "References inside templates"). Readers record
// them while the tree is being built; they are resolved once it is whole,
// so a node may name a sibling or a child that comes after it.
class TemplateLinks {
public:
    // Gets the node the path names; throws std::runtime_error when the node
    // does not have what the field needs.
    using Bind = std::function<void(GameObject& node)>;
    // Gets the asset a content address names (of the kind asked for).
    using AssetBind = std::function<void(std::shared_ptr<Asset> asset)>;
    // Finds an asset by content address; null with the reason in error.
    using AssetResolver =
        std::function<std::shared_ptr<Asset>(const std::string& address, AssetKind kind, std::string& error)>;

    void node(std::string field, std::string path, Bind bind);
    void asset(std::string field, std::string address, AssetKind kind, AssetBind bind);
    // Runs every recorded bind against root, in the order recorded, assets
    // found through assets; false with the reason (the first field whose
    // path names no node or whose address no asset, or whose bind refused it).
    // Binds recorded by a bind while resolving run in the same pass.
    bool resolve(GameObject& root, std::string& error, const AssetResolver& assets = nullptr);
    std::size_t size() const { return pending_.size(); }

    // The node a path names: "" is root itself, "a/b" its child "a"'s child "b"
    // (the first of each name); null when there is none.
    static GameObject* find(GameObject& root, std::string_view path);

private:
    struct Pending {
        std::string field, path;
        Bind bind;
        // For assets: path is the address.
        bool isAsset = false;
        AssetKind kind = AssetKind::Any;
        AssetBind assetBind;
    };
    std::vector<Pending> pending_;
};

// The readers that turn a template node's "components" entries into
// components with their initial values. The content system knows no
// component kind itself: each toolkit registers readers for its own types,
// so window templates are content. An entry whose type has no reader, or a
// reader that refuses its entry, fails the whole template with the reason.
class TemplateComponentReaders : public ProcessInstance<TemplateComponentReaders> {
public:
    // Adds the entry's component to the object (or fills one the object
    // already has); throws std::runtime_error for values it cannot take.
    using Reader = std::function<void(GameObject& object, const nlohmann::json& entry)>;
    // The same, for components that name other nodes of the template.
    using LinkingReader =
        std::function<void(GameObject& object, const nlohmann::json& entry, TemplateLinks& links)>;

    void add(const std::string& type, Reader reader);
    void add(const std::string& type, LinkingReader reader);
    bool has(const std::string& type) const;
    // Reads one entry ({"type": "...", ...}); false with the reason in error.
    bool read(GameObject& object, const nlohmann::json& entry, TemplateLinks& links,
              std::string& error) const;

private:
    std::map<std::string, LinkingReader, std::less<>> readers_;
};

} // namespace zq::content
