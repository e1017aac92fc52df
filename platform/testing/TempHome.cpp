#include "platform/testing/TempHome.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/foundation/AppPaths.h"
#include "platform/foundation/UserDefaults.h"

namespace platform::testing {

TempHome::TempHome()
{
    std::string pattern = "/tmp/quelmora-home-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary home folder");
    path_ = pattern;
    if (!AppPaths::setHome(path_))
        throw std::runtime_error("cannot make the folders of the temporary home " + path_.string());
    UserDefaults::standard().reload();
}

TempHome::~TempHome()
{
    std::error_code error;
    std::filesystem::remove_all(path_, error);
    // Nothing a test stored may reach the next test through the defaults in memory.
    UserDefaults::standard().reload();
}

} // namespace platform::testing
