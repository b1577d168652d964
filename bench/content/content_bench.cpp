// The content layer's two figures, each beside its plain form in the same run
// (bench/common/paired.h):
// - a frame of 10,000 address acquisitions and releases through
//   AddressableAssetManager on held addresses, beside the same steps in a
//   plain hash map: per acquisition a redirect lookup, a find, a hold and the
//   ready call with the held asset; per release a redirect lookup, a find and
//   the count given back (goal 1.2; also the share of a 60 fps frame);
// - 1,000 small assets loaded by address from one local bundle (bundle read,
//   size and SHA-256 check, entry decode, handles) and released, beside
//   reading the same 1,000 source files straight from disk (goal 1.0).
#include "bench/common/paired.h"
#include "platform/content/content_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/text_asset.h"
#include "platform/testing/temp_dir.h"
#include "resources/assets/addressable_asset_manager.h"
#include "tools/contentpack/content_packer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zq {
namespace {

namespace fs = std::filesystem;
constexpr int kAssets = 1000;
constexpr int kPerFrame = 10'000;

// 1,000 text assets of 64 to 512 bytes in one folder (one bundle), packed
// into a package folder, with the content system initialised over it.
struct Fixture {
    test_support::TempDir dir{"content_bench"};
    std::vector<std::string> addresses;
    std::vector<std::string> sourceFiles;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<content::ContentSystem> system;

    Fixture() {
        std::mt19937 rng(7);
        fs::create_directories(dir / "src" / "Items");
        for (int i = 0; i < kAssets; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "item%04d", i);
            std::string text(64 + rng() % 449, 'x');
            for (char& c : text) c = static_cast<char>('a' + rng() % 26);
            fs::path file = dir / "src" / "Items" / (std::string(name) + ".txt");
            std::ofstream(file, std::ios::binary) << text;
            sourceFiles.push_back(file.string());
            addresses.push_back(std::string("Items/") + name);
        }
        tools::ContentPacker::pack((dir / "src").string(), (dir / "pkg").string(), {});
        engine = std::make_unique<Engine>();
        system = std::make_unique<content::ContentSystem>(
            content::ContentSettings{(dir / "pkg").string(), (dir / "cache").string(), {}});
        auto init = system->initialize();
        init->driveToEnd();
        if (init->status() != content::OperationStatus::Succeeded) throw std::runtime_error(init->error());
        system->release(init);
        AddressableAssetManager::Reset();
    }
    ~Fixture() {
        AddressableAssetManager::Reset();
        system.reset();
    }
};

void BM_FrameOfAddressLookupsAndHandles_OverPlainMap(benchmark::State& state) {
    Fixture f;
    // Every address keeps one hold of its own, so that a frame's acquisitions
    // and releases find a held handle, as a running game's do.
    for (const auto& a : f.addresses)
        AddressableAssetManager::LoadAsync(AssetKind::TextAsset, a, {}, {}, {}, false);
    // A channel's address map that redirects other addresses: both sides look
    // every address up in it first.
    std::unordered_map<std::string, std::string> redirects;
    for (int i = 0; i < 100; ++i) {
        const std::string to = "Old/item" + std::to_string(i);
        redirects["Older/item" + std::to_string(i)] = to;
    }
    AddressableAssetManager::AddressMapDictionary = {redirects.begin(), redirects.end()};
    // The plain side: the same two finds, the same hold on the same asset and
    // the same ready call, in a plain hash map.
    struct Held {
        std::shared_ptr<Asset> asset;
        int count = 0;
    };
    std::unordered_map<std::string, Held> plain;
    for (const auto& a : f.addresses) {
        std::shared_ptr<Asset> asset;
        AddressableAssetManager::LoadAsync(
            AssetKind::TextAsset, a, {}, [&](const std::shared_ptr<Asset>& x) { asset = x; }, {}, false);
        AddressableAssetManager::Release(a);
        plain[a] = {asset, 1};
    }
    auto redirect = [&](const std::string& a) -> const std::string& {
        auto it = redirects.find(a);
        return it == redirects.end() ? a : it->second;
    };
    std::size_t sink = 0;
    AddressableAssetManager::AssetAction ready = [&sink](const std::shared_ptr<Asset>& a) {
        sink += a != nullptr;
    };
    auto layer = [&] {
        for (int i = 0; i < kPerFrame; ++i) {
            const std::string& a = f.addresses[static_cast<std::size_t>(i % kAssets)];
            AddressableAssetManager::LoadAsync(AssetKind::TextAsset, a, {}, ready, {}, false);
            AddressableAssetManager::Release(a);
        }
    };
    auto baseline = [&] {
        for (int i = 0; i < kPerFrame; ++i) {
            const std::string& a = f.addresses[static_cast<std::size_t>(i % kAssets)];
            auto it = plain.find(redirect(a));
            ++it->second.count;
            ready(it->second.asset);
            auto back = plain.find(redirect(a));
            --back->second.count;
        }
    };
    bench::runPaired(state, 1, layer, baseline);
    benchmark::DoNotOptimize(sink);
    bench::goalAtMost(state, 1.2);
    state.counters["share_of_60fps_frame"] = state.counters["ns"] / (1e9 / 60);
    state.counters["holders_after"] = AddressableAssetManager::CountOf(f.addresses.front());
}
BENCHMARK(BM_FrameOfAddressLookupsAndHandles_OverPlainMap)->Unit(benchmark::kMillisecond);

void BM_ThousandAssetsFromLocalBundle_OverDiskReads(benchmark::State& state) {
    Fixture f;
    std::vector<std::shared_ptr<content::AssetLoadOperation>> ops;
    ops.reserve(kAssets);
    std::size_t sink = 0, bundleBytes = 0, diskBytes = 0;
    auto fromBundle = [&] {
        for (const auto& a : f.addresses) ops.push_back(f.system->loadAsset(a, AssetKind::TextAsset));
        // The frame-begin pass, as often as the loads need.
        while (f.system->pendingCount() > 0) f.system->update();
        bundleBytes = 0;
        for (auto& op : ops) {
            if (auto t = std::dynamic_pointer_cast<TextAsset>(op->result)) bundleBytes += t->text.size();
            f.system->release(op);
        }
        ops.clear();
        sink += bundleBytes;
    };
    auto fromDisk = [&] {
        diskBytes = 0;
        for (const auto& path : f.sourceFiles) {
            std::ifstream in(path, std::ios::binary | std::ios::ate);
            std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
            in.seekg(0);
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            diskBytes += bytes.size();
        }
        sink += diskBytes;
    };
    bench::runPaired(state, 1, fromBundle, fromDisk);
    bench::goalAtMost(state, 1.0);
    benchmark::DoNotOptimize(sink);
    if (bundleBytes != diskBytes) state.SkipWithError("the bundle's assets differ from the source files");
    state.counters["bytes"] = static_cast<double>(diskBytes);
    state.counters["bundles_left"] = static_cast<double>(f.system->loadedBundleCount());
}
BENCHMARK(BM_ThousandAssetsFromLocalBundle_OverDiskReads)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zq

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
