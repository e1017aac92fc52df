// A news tip of five camera photos (4032 x 3024, a photograph's spread of
// detail) as the tip form sends it, stage by stage, each beside its peer in
// the same run:
// - the JPEG pass at quality 0.1 each picked photo goes through: from the
//   image's own premultiplied pixels, beside the same JPEG through a straight
//   bitmap (the way it went before);
// - the PNG the form writes of the photo, scaled by 0.9: the image's rows as
//   the form writes them, beside the same pixels from a bitmap;
// - the zip of the five PNGs: our archive, which stores a picture in its
//   deflated entry, beside minizip deflating the same files at its default
//   level (the way it went before) and the system's `zip -q`.
// Real time, since the system's zip runs in a child process; compare the
// medians. The system's figure includes starting the `zip` program
// (spawning it and its loading), as its label says.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <minizip/zip.h>

#include "core/UIImage_UIImageExtras.h"
#include "news/TipPhotoArchive.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/PngCodec.h"
#include "tests/pictures/TestPictures.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kPhotos = 5;
constexpr int kCameraWidth = 4032;
constexpr int kCameraHeight = 3024;

const std::shared_ptr<platform::Image>& cameraPhoto()
{
    static const auto photo =
        platform::Image::fromBitmap(platform::testing::cameraPhoto(kCameraWidth, kCameraHeight));
    return photo;
}

// The photo as the form keeps it: its JPEG pass, scaled by 0.9.
const std::shared_ptr<platform::Image>& tipPhoto()
{
    static const auto photo = UIImage_UIImageExtras::rescaleImageToSize(
        platform::Image::decode(cameraPhoto()->jpegData(0.1)), {kCameraWidth * 0.9, kCameraHeight * 0.9});
    return photo;
}

fs::path benchFolder()
{
    return fs::temp_directory_path() / ("quelmora-tip-bench-" + std::to_string(::getpid()));
}

struct Photos {
    fs::path folder;
    std::vector<fs::path> files;
};

// The five PNG files the form writes (one photo five times), made once.
const Photos& photos()
{
    static const Photos made = [] {
        Photos p;
        p.folder = benchFolder();
        fs::create_directories(p.folder);
        const std::string png = tipPhoto()->pngData();
        for (int k = 0; k < kPhotos; ++k) {
            p.files.push_back(p.folder / ("baoliaoImageName1-" + std::to_string(k) + ".png"));
            std::ofstream(p.files.back(), std::ios::binary) << png;
        }
        return p;
    }();
    return made;
}

void BM_JpegPass_FromTheImagesPixels(benchmark::State& state)
{
    const auto& photo = cameraPhoto();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = photo->jpegData(0.1).size();
    state.counters["jpeg_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_JpegPass_FromTheImagesPixels)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_JpegPass_ThroughAStraightBitmap(benchmark::State& state)
{
    const auto& photo = cameraPhoto();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = platform::JpegCodec::encode(photo->bitmap(), 0.1).size();
    state.counters["jpeg_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_JpegPass_ThroughAStraightBitmap)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_TipPng_FromTheImagesRows(benchmark::State& state)
{
    const auto& photo = tipPhoto();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = photo->pngData().size();
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TipPng_FromTheImagesRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

void BM_TipPng_FromABitmap(benchmark::State& state)
{
    const platform::RgbaBitmap bitmap = tipPhoto()->bitmap();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = platform::PngCodec::encode(bitmap).size();
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TipPng_FromABitmap)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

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
BENCHMARK(BM_TipPhotoArchive)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// Each file deflated by minizip at its default level, read in the same chunks.
bool deflatedAtTheDefaultLevel(const fs::path& archive, const std::vector<fs::path>& files)
{
    zipFile zip = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    std::vector<char> buffer(256 * 1024);
    bool whole = true;
    for (const fs::path& path : files) {
        std::FILE* in = std::fopen(path.c_str(), "rb");
        const zip_fileinfo info{};
        whole = in && zipOpenNewFileInZip64(zip, path.filename().c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                            Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        for (std::size_t read = 0; whole && (read = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;)
            whole = zipWriteInFileInZip(zip, buffer.data(), static_cast<unsigned>(read)) == ZIP_OK;
        whole = zipCloseFileInZip(zip) == ZIP_OK && whole;
        if (in)
            std::fclose(in);
        if (!whole)
            break;
    }
    return zipClose(zip, nullptr) == ZIP_OK && whole;
}

void BM_ArchiveDeflatingEveryFile(benchmark::State& state)
{
    const Photos& p = photos();
    const fs::path archive = p.folder / "deflated.zip";
    for (auto _ : state) {
        fs::remove(archive);
        if (!deflatedAtTheDefaultLevel(archive, p.files))
            state.SkipWithError("the archive could not be written");
    }
    state.counters["archive_bytes"] = static_cast<double>(fs::file_size(archive));
}
BENCHMARK(BM_ArchiveDeflatingEveryFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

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
BENCHMARK(BM_SystemZip)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(benchFolder(), ignored);
    return 0;
}
