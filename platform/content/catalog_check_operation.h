#pragma once
#include "platform/content/content_operation.h"

#include <string>
#include <vector>

namespace zq::content {

// The ids of the catalogs whose published form differs from the one in use.
class CatalogCheckOperation : public ContentOperation {
public:
    std::vector<std::string> catalogs;
};

} // namespace zq::content
