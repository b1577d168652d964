// Prepares Lua scripts for delivery: scrambles them with the script key, as
// the client's file layer expects every script it reads to be.
//
//   zq_luapack [--key HEX] <input> <output>
//
// input is a file or a folder; a folder is copied recursively, every *.lua
// file scrambled and every other file left out. The scramble is its own
// inverse, so the tool also unscrambles.
#include "resources/files/file_utils.h"
#include "resources/files/script_scramble.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int usage() {
    std::fprintf(stderr, "usage: zq_luapack [--key HEX] <input file or folder> <output file or folder>\n");
    return 2;
}

bool parseKey(const std::string& hex, std::vector<std::uint8_t>& key) {
    if (hex.empty() || hex.size() % 2 != 0) return false;
    key.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        char* end = nullptr;
        std::string byte = hex.substr(i, 2);
        unsigned long v = std::strtoul(byte.c_str(), &end, 16);
        if (!end || *end != '\0') return false;
        key.push_back(static_cast<std::uint8_t>(v));
    }
    return true;
}

bool packFile(const fs::path& in, const fs::path& out, const std::vector<std::uint8_t>& key) {
    std::ifstream src(in, std::ios::binary);
    if (!src) {
        std::fprintf(stderr, "zq_luapack: cannot read %s\n", in.string().c_str());
        return false;
    }
    std::string data((std::istreambuf_iterator<char>(src)), std::istreambuf_iterator<char>());
    zq::scrambleScript(data.data(), data.size(), key.data(), key.size(), key.size());
    if (out.has_parent_path()) fs::create_directories(out.parent_path());
    std::string tmp = out.string() + ".tmp";
    {
        std::ofstream dst(tmp, std::ios::binary | std::ios::trunc);
        dst.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!dst) {
            std::fprintf(stderr, "zq_luapack: cannot write %s\n", out.string().c_str());
            return false;
        }
    }
    fs::rename(tmp, out);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::uint8_t> key(zq::kScriptKey.begin(), zq::kScriptKey.end());
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--key") {
            if (i + 1 >= argc || !parseKey(argv[++i], key)) return usage();
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else {
            args.push_back(a);
        }
    }
    if (args.size() != 2) return usage();
    fs::path in = args[0], out = args[1];
    try {
        if (fs::is_regular_file(in)) return packFile(in, out, key) ? 0 : 1;
        if (!fs::is_directory(in)) {
            std::fprintf(stderr, "zq_luapack: no such file or folder: %s\n", in.string().c_str());
            return 1;
        }
        int count = 0;
        for (const auto& e : fs::recursive_directory_iterator(in)) {
            if (!e.is_regular_file() || e.path().extension() != ".lua") continue;
            if (!packFile(e.path(), out / fs::relative(e.path(), in), key)) return 1;
            ++count;
        }
        std::printf("zq_luapack: %d scripts scrambled into %s\n", count, out.string().c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zq_luapack: %s\n", e.what());
        return 1;
    }
}
