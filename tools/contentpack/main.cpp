/*
 * Command-line front end for ContentPacker. The first argument picks a legacy tree or a zip
 * archive, and anything else is a catalog build from a source folder to an output folder. What was
 * packed is listed on stdout and problems go to stderr. The exit code is 2 for a call it cannot
 * read, 1 when the packer throws and 0 on success, so a script can tell a mistyped call from a
 * failed pack.
 */
#include "tools/contentpack/content_packer.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

// zq_contentpack <source folder> <output folder> [--id ID] [--version V]
//   [--remote-load-path URL] [--remote-catalog URL] [--remote BUNDLE]...
// zq_contentpack --zip <source folder> <archive.zip>   (writes <archive>.hash beside it)
// zq_contentpack --legacy <source folder> <output folder> [--no-offsets]
int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--legacy") == 0) {
        zq::tools::LegacyOptions o;
        // The mode word and the two folders take indexes 1 to 3, so options begin at 4.
        for (int i = 4; i < argc; ++i) {
            if (std::strcmp(argv[i], "--no-offsets") == 0) o.offsets = false;
            else {
                std::fprintf(stderr, "unknown option %s\n", argv[i]);
                return 2;
            }
        }
        try {
            for (auto& b : zq::tools::ContentPacker::packLegacy(argv[2], argv[3], o))
                std::printf("%-40s %s offset %llu\n", b.name.c_str(), b.hash.c_str(),
                            static_cast<unsigned long long>(b.offset));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zq_contentpack: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--zip") == 0) {
        try {
            // packZip runs before printf gets its arguments, so an archive that fails leaves
            // nothing on stdout.
            std::printf("%s %s\n", argv[3], zq::tools::ContentPacker::packZip(argv[2], argv[3]).c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zq_contentpack: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (argc < 3) {
        std::fprintf(
            stderr,
            "usage: %s <source folder> <output folder> [--id ID] [--version V] [--remote-load-path URL]\n"
            "          [--remote-catalog URL] [--remote BUNDLE]...\n"
            "       %s --zip <source folder> <archive.zip>\n"
            "       %s --legacy <source folder> <output folder> [--no-offsets]\n",
            argv[0], argv[0], argv[0]);
        return 2;
    }
    zq::tools::PackOptions o;
    for (int i = 3; i < argc; ++i) {
        // Matches only when a value follows, so an option given last without one falls through to
        // the unknown-option error. The branches below then step i onto the value. A repeated --id
        // keeps the last value, while each --remote adds one more bundle.
        auto arg = [&](const char* name) { return std::strcmp(argv[i], name) == 0 && i + 1 < argc; };
        if (arg("--id")) o.id = argv[++i];
        else if (arg("--version")) o.version = argv[++i];
        else if (arg("--remote-load-path")) o.remoteLoadPath = argv[++i];
        else if (arg("--remote-catalog")) o.remoteCatalog = argv[++i];
        else if (arg("--remote")) o.remoteBundles.push_back(argv[++i]);
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    try {
        auto r = zq::tools::ContentPacker::pack(argv[1], argv[2], o);
        for (auto& e : r.entries)
            std::printf("%-40s %-20s %s\n", e.address.c_str(), e.kind.c_str(), e.bundle.c_str());
        for (auto& [b, size] : r.bundleSizes)
            std::printf("bundle %s: %llu bytes\n", b.c_str(), static_cast<unsigned long long>(size));
        std::printf("catalog %s\n", r.catalogHash.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zq_contentpack: %s\n", e.what());
        return 1;
    }
    return 0;
}
