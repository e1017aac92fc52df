#pragma once

#include <filesystem>

namespace platform::testing {

// A fresh, empty app home under /tmp for one test: made and set as the home
// (with the user defaults read from it) on construction, deleted with all its
// contents on destruction.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace platform::testing
