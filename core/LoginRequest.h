#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class FormRequest;
}

// The account server's login "Auth/CheckUserPWD", shared by every way a reader
// is signed in: the login screen, the login that follows a registration or a
// password change, and the automatic login at launch. It makes the request,
// reads its reply and writes the session the reply gives.
class LoginRequest {
public:
    enum class Outcome {
        // A JSON object whose "Code" reads as 0 (see ReplyCode).
        Success,
        // A JSON object with any other readable "Code": the server said no.
        Refused,
        // Anything else (not JSON, not an object, no "Code" or one that is
        // not a code, as "OK" or 0.7): no session can come of it, so it is
        // never taken for a success.
        Unreadable,
    };

    struct Reply {
        Outcome outcome = Outcome::Unreadable;
        // "Message", as text.
        std::string message;
        // "Data": the user's record; null when absent.
        nlohmann::json data;
        // "Token" at the top level, as text.
        std::string token;

        bool succeeded() const { return outcome == Outcome::Success; }
    };

    // An unstarted POST request of the request factory for CmsApiBaseUrl +
    // "Auth/CheckUserPWD" with these fields in this order: "Uid" (the user
    // name as given), "Pwd" (the password as the server receives it, the 32
    // upper-case hex digits of StringUtils::md5), "DeviceKey" (the user
    // defaults "UUID", empty before the device is registered) and
    // "NewsPaperGroupId" (the tenant id). The caller sets the callbacks and
    // starts it. Making it raises the session generation, so that every login
    // still under way gives way to it; its userInfo holds the new generation.
    static std::shared_ptr<platform::FormRequest> make(const std::string& userName, const std::string& passwordDigest);

    // Whether no other login has been sent, and no login or logout has
    // happened, since `request` was made by make(): only then may its reply
    // be applied.
    static bool answersCurrentSession(const platform::FormRequest& request);

    // Reads a reply text.
    static Reply read(const std::string& text);

    // The session in memory after a good reply: the user's id ("ID" of "Data")
    // and name ("User_Name" of "Data") in the session user, the login flag on
    // and the session token. The session user stays the same object; the
    // session generation is raised.
    static void signIn(const Reply& reply);

    // The session kept for later launches after a good login with typed
    // credentials: the user defaults "loginToken", "UserName" (as given) and
    // "autoLogin" ("autoLogin_true"), and the keychain item "Pwd" with the
    // password as the server received it, never as it was typed.
    static void keep(const Reply& reply, const std::string& userName, const std::string& passwordDigest);
};
