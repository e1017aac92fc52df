// A login reply, as the login screen, the login after a registration and the
// automatic login at launch read it; and the older reader of the same reply.
#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/ConnectionManager.h"
#include "core/LoginRequest.h"
#include "core/UserBean.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const LoginRequest::Reply reply = LoginRequest::read(text);
    const LoginRequest::Reply again = LoginRequest::read(text);
    FUZZ_CHECK(reply.outcome == again.outcome && reply.message == again.message && reply.token == again.token &&
               reply.data == again.data);
    // Only an object whose "Code" reads as 0 signs a reader in.
    const auto parsed = platform::json::parse(text);
    if (reply.succeeded()) {
        FUZZ_CHECK(parsed && parsed->is_object() && platform::json::hasMember(*parsed, "Code"));
        FUZZ_CHECK(platform::json::intValue(platform::json::member(*parsed, "Code")) == 0);
    }

    const ParseResultBean older = ConnectionManager::parseLoginInfo(text);
    const auto* user = std::any_cast<std::shared_ptr<UserBean>>(&older.resultData);
    FUZZ_CHECK(user && *user);
    if ((*user)->resultStateBean.state)
        FUZZ_CHECK(parsed && parsed->is_object());
    return 0;
}
