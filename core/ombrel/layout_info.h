/*
 * Gathers one layout's data in an object with getters and no setters. Elements lie in a flat list,
 * and the tree is expressed through ids: start at the root id, find the element with that Eid,
 * then follow its children's ids.
 */
#pragma once
#include "core/ombrel/ielement.h"
#include "core/ombrel/meta.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zq::OmbrelEng {

// One exported layout: its metadata, free data, root element id and every
// element. Read-only once made.
class LayoutInfo {
public:
    // OmbrelEng::Meta is qualified because the member function Meta() hides the type's name in
    // this class.
    LayoutInfo(std::string name, std::uint32_t hash, OmbrelEng::Meta meta,
               std::map<std::string, std::string> userData, std::uint32_t root,
               std::vector<std::shared_ptr<const IElement>> elements)
        : name_(std::move(name)), hash_(hash), meta_(std::move(meta)), userData_(std::move(userData)),
          root_(root), elements_(std::move(elements)) {}

    const std::string& Name() const { return name_; }
    std::uint32_t Hash() const { return hash_; }
    const OmbrelEng::Meta& Meta() const { return meta_; }
    const std::map<std::string, std::string>& UserData() const { return userData_; }
    // An element id, not an index: root 1 may sit at position 0 of the list.
    std::uint32_t Root() const { return root_; }
    const std::vector<std::shared_ptr<const IElement>>& Elements() const { return elements_; }

private:
    std::string name_;
    std::uint32_t hash_;
    OmbrelEng::Meta meta_;
    std::map<std::string, std::string> userData_;
    std::uint32_t root_;
    std::vector<std::shared_ptr<const IElement>> elements_;
};

} // namespace zq::OmbrelEng
