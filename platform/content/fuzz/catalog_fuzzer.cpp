#include "platform/content/bundle_reader.h"
#include "platform/content/catalog.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Catalogs and bundles come from the network: any bytes must end in a
// value or a CatalogError/BundleError, never in a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto c = zq::content::Catalog::parse(text);
        for (auto& e : c.entries) (void)c.bundlesOf(e);
        (void)zq::content::Catalog::parse(c.toJson());
    } catch (const zq::content::CatalogError&) {
    }
    try {
        zq::content::BundleReader r(text);
        for (auto& n : r.names()) (void)r.bytes(*r.entry(n));
    } catch (const zq::content::BundleError&) {
    }
    return 0;
}
