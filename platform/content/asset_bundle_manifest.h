#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq::content {

// The table of a set of legacy bundles (docs/CONTENT.md, "Legacy bundles"),
// kept in the main bundle as the text entry "AssetBundleManifest": each
// bundle's file name, its 128-bit hash as 32 hexadecimal digits and the
// bundles it needs, in the order written.
class AssetBundleManifest {
public:
    struct Bundle {
        std::string name;
        std::string hash;
        std::vector<std::string> dependencies;
    };

    // Null, with the reason in error, for text that is not such a table:
    // not JSON, a name that is not a plain relative path or is listed twice,
    // a hash that is not 32 hexadecimal digits, dependencies that are not names.
    static std::shared_ptr<AssetBundleManifest> Parse(std::string_view json, std::string& error);

    std::vector<std::string> GetAllAssetBundles() const;
    // 32 zeros for a bundle the table does not list.
    std::string GetAssetBundleHash(std::string_view name) const;
    // Empty for a bundle the table does not list.
    std::vector<std::string> GetAllDependencies(std::string_view name) const;

    const std::vector<Bundle>& bundles() const { return bundles_; }

    // The filler bytes before a bundle whose hash has this text: the digits'
    // values (0 to 15 each) added up in 16-bit signed arithmetic and halved
    // toward zero, so 0 to 240 for 32 digits. A character that is not a
    // hexadecimal digit counts 0.
    static std::int16_t OffsetOfHash(std::string_view hashText);

private:
    std::vector<Bundle> bundles_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

} // namespace zq::content
