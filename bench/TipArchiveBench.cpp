// Packing a news tip's five photos (1000 x 800, written as PNG the way the tip
// form writes them) into its zip archive: our archive writer beside the
// system's `zip -q` on the same files. Real time, since the system's zip runs
// in a child process; compare the medians. The system's figure includes
// starting the `zip` program (spawning it and its loading), as its label says.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "news/TipPhotoArchive.h"
#include "platform/graphics/Image.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kPhotos = 5;

// A photo-like picture: smooth light with fine noise, taken through the same
// JPEG at quality 0.1 that the form puts every picked photo through.
std::shared_ptr<platform::Image> photo(int seed)
{
    platform::RgbaBitmap bitmap{1000, 800, {}};
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height * 4);
    std::uint32_t noise = 2654435761u * static_cast<std::uint32_t>(seed + 1);
    std::size_t at = 0;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = static_cast<int>(noise >> 27);
            bitmap.pixels[at++] = static_cast<std::uint8_t>((x * 255 / 1000 + grain + seed * 40) & 0xff);
            bitmap.pixels[at++] = static_cast<std::uint8_t>((y * 255 / 800 + grain) & 0xff);
            bitmap.pixels[at++] = static_cast<std::uint8_t>(((x + y) * 255 / 1800 + grain) & 0xff);
            bitmap.pixels[at++] = 255;
        }
    }
    auto picture = platform::Image::fromBitmap(bitmap);
    return platform::Image::decode(picture->jpegData(0.1));
}

struct Photos {
    fs::path folder;
    std::vector<fs::path> files;
};

const Photos& photos()
{
    static const Photos made = [] {
        Photos p;
        p.folder = fs::temp_directory_path() / ("quelmora-tip-bench-" + std::to_string(::getpid()));
        fs::create_directories(p.folder);
        for (int k = 0; k < kPhotos; ++k) {
            p.files.push_back(p.folder / ("baoliaoImageName1-" + std::to_string(k) + ".png"));
            std::ofstream(p.files.back(), std::ios::binary) << photo(k)->pngData();
        }
        return p;
    }();
    return made;
}

// Runs the system's zip; false when it cannot be started or reports a failure.
bool systemZip(const fs::path& archive, const std::vector<fs::path>& files)
{
    std::vector<std::string> words{"zip", "-q", archive.string()};
    for (const auto& f : files)
        words.push_back(f.string());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "zip", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_TipPhotoArchive(benchmark::State& state)
{
    const Photos& p = photos();
    const fs::path archive = p.folder / "baoliao.zip";
    for (auto _ : state) {
        fs::remove(archive);
        if (!TipPhotoArchive::write(archive, p.files))
            state.SkipWithError("the archive could not be written");
    }
    state.counters["archive_bytes"] = static_cast<double>(fs::file_size(archive));
}
BENCHMARK(BM_TipPhotoArchive)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);

void BM_SystemZip(benchmark::State& state)
{
    const Photos& p = photos();
    const fs::path archive = p.folder / "system.zip";
    for (auto _ : state) {
        // zip adds to an archive that exists, so each round starts without one.
        fs::remove(archive);
        if (!systemZip(archive, p.files)) {
            state.SkipWithError("the system's zip is not installed or failed");
            break;
        }
    }
    state.SetLabel("includes spawning zip");
    if (fs::exists(archive))
        state.counters["archive_bytes"] = static_cast<double>(fs::file_size(archive));
}
BENCHMARK(BM_SystemZip)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(photos().folder, ignored);
    return 0;
}
