// Decodes one picture file as the app does (platform::Image::decode), whole
// or for a view of WIDTH x HEIGHT pixels, in a process of its own, and prints
// what that cost:
//   peak_kib=N ms=T picture=WxH      (or picture=refused)
// The peak is the resident memory above what the process held once the file
// was read, from /proc/self/status (VmHWM, reset through clear_refs; where the
// reset is not allowed the startup's peak counts too, so the figure only grows).
// Under AddressSanitizer the figure includes its shadow memory and redzones.
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/graphics/Image.h"

namespace {

long statusKib(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field + ":"))
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: picture_peak FILE [WIDTH HEIGHT]\n");
        return 2;
    }
    const platform::PixelSize shown = argc == 4 ? platform::PixelSize{std::atoi(argv[2]), std::atoi(argv[3])}
                                                : platform::PixelSize{};
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "picture_peak: cannot read %s\n", argv[1]);
        return 2;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const long baseline = statusKib("VmRSS");
    std::ofstream("/proc/self/clear_refs") << "5";
    const auto start = std::chrono::steady_clock::now();
    const auto image = platform::Image::decode(bytes, shown);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const long peak = statusKib("VmHWM") - baseline;
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    if (image)
        std::printf("peak_kib=%ld ms=%lld picture=%dx%d\n", peak, ms, image->pixelWidth(), image->pixelHeight());
    else
        std::printf("peak_kib=%ld ms=%lld picture=refused\n", peak, ms);
    return 0;
}
