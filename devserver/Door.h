#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "devserver/RecordedRequest.h"
#include "devserver/Reply.h"

namespace devserver {

class DevServer;
class SampleAccounts;

// The reader who makes a request: `key`, the one key every record of the
// reader is filed and found under (the reader's "Uid"), and the profile
// ("Data") as the token check answers it.
struct Reader {
    std::string key;
    nlohmann::json profile;
};

// The one door of the stand-in's handlers. SampleRoutes sets its check as the
// server's gate, so every request a handler or the sample data answers passes
// it before anything reads or stores what it carries:
// - Every query parameter and form field (names too) is valid UTF-8 and at
//   most kLongestText characters (UTF-16 units, as the phone counts them).
// - A field the door knows in its route is in its kind's plain form: money a
//   plain decimal of at most two places, counts, ids and pages plain digits
//   within their range and without leading zeros, and the texts a reader
//   writes within their own limits (the table is in Door.cpp and
//   devserver/data/README.md). A field is checked by the rule of its own route
//   only, so a shop's "Name" in a page link is not a consignee's. An empty
//   field is left to the route, which refuses it as it would a missing one.
// A request that breaks a rule is refused with Code kRefused and a Message
// naming the field; nothing of it is stored. So whatever a handler keeps can
// always be written back as JSON.
//
// And it names the reader: the session token is read where the app puts it for
// that route (the account API's calls in the query, the forms of the content
// API and the feedback in the form, the review in both, which must agree), and
// the reader is the one that session belongs to. Thread-safe.
class Door {
public:
    static constexpr int kRefused = 10400;
    static constexpr std::size_t kLongestText = 5000;

    Door(DevServer& server, std::shared_ptr<SampleAccounts> accounts);

    // The refusal of a request one of whose fields breaks a rule; nothing when
    // every field passes.
    static std::optional<Reply> check(const RecordedRequest& request);

    // The session token as the request carries it for its route; empty when
    // it carries none, or two that differ.
    static std::string token(const RecordedRequest& request);

    // The reader of the request's session; nothing without a session.
    std::optional<Reader> reader(const RecordedRequest& request) const;

    SampleAccounts& accounts() const { return *accounts_; }

private:
    DevServer& server_;
    std::shared_ptr<SampleAccounts> accounts_;
};

// The plain forms the door accepts, for the handlers that read what passed it.
namespace plain {

// A text a reader writes shows something: it is not empty, nor only
// characters that show nothing (spaces of every width, tabs, line breaks,
// control and format characters such as U+200B, U+FEFF and U+00AD, fillers
// such as U+3164 and U+115F, and the blank Braille pattern U+2800). A handler
// refuses a blank one as it refuses a missing one. Every text the door treats
// as blank is judged here alone.
bool written(std::string_view text);

// An amount of money as a plain decimal, at most two places ("17.5", "17.50",
// "0", "0.50"), in whole cents; nothing for any other text (a sign, blanks, an
// exponent, hex, a third decimal, more than ten whole digits, a leading zero
// before another digit as in "0017.50").
std::optional<long long> cents(std::string_view text);
// Cents as the plain decimal they are, with two places ("17.50").
std::string decimal(long long cents);

// A whole number of plain digits at most `largest`, without leading zeros
// ("0" itself is plain); nothing for any other text.
std::optional<long long> number(std::string_view text, long long largest);

} // namespace plain

} // namespace devserver
