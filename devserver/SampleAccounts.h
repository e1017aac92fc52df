#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/ReaderRecordCounts.h"
#include "devserver/SentCodes.h"

namespace devserver {

// The readers the stand-in server knows: the sample readers of `users.json`,
// with the password digests and readers that registrations and password changes
// add while the server runs (kept in memory only, so the sample files never
// change), the phones that were sent an SMS code, each reader's one count of
// coins, which the profile's "Expand"."IntegralCount" tells and the coin store
// moves, and the sessions. Each sign-in opens a session of its own, named by a
// new token of kTokenBytes random bytes from the system's random source, in
// hex; the sample readers' "Token" of `users.json` are sessions open from the
// start, for examples and tests. A password change ends the reader's other
// sessions, a recovery by SMS code all of them. Every code the stand-in sends
// is kSmsCode. The codes sent to new phones (to register) and to readers (to
// recover a password) wait apart, so that asks for made-up phones never stand
// in a reader's way; at most kMostRegistered readers register while the
// server runs (Limits, which a test makes small). Handlers ask the Door who the reader is; the door asks here.
// Thread-safe.
class SampleAccounts {
public:
    static constexpr const char* kSmsCode = "123456";
    static constexpr std::size_t kTokenBytes = 16;
    static constexpr std::size_t kMostRegistered = 10'000;

    // How many phones of each kind may wait for a code, and how many readers
    // may register.
    struct Limits {
        std::size_t codesWaiting = SentCodes::kMostKept;
        std::size_t registered = kMostRegistered;
    };

    explicit SampleAccounts(std::filesystem::path folder) : SampleAccounts(std::move(folder), Limits{}) {}
    SampleAccounts(std::filesystem::path folder, Limits limits);

    // A new session's "Token" and the reader's "Data" when the user id and
    // password digest match one; the texts of the sample file name the server
    // at `baseUrl`.
    std::optional<nlohmann::json> signIn(const std::string& uid, const std::string& pwdDigest,
                                         const std::string& baseUrl);
    bool exists(const std::string& phone) const;
    // The reader's "Token" and "Data" when `token` is a reader's session token.
    std::optional<nlohmann::json> byToken(const std::string& token, const std::string& baseUrl) const;
    // The user name of the reader whose session token `token` is; what a
    // reader keeps on the server is kept under it.
    std::optional<std::string> reader(const std::string& token) const;
    // Whether the reader is one of `users.json`, whose records the sample
    // files hold; a reader who registered starts with none.
    bool isSampleReader(const std::string& user) const;

    // The reader's coins: a sample reader starts with the count of the
    // profile's "Expand"."IntegralCount", a registered reader with none.
    long long coins(const std::string& user) const;
    // Takes `amount` from the reader's coins when there are that many.
    bool spendCoins(const std::string& user, long long amount);
    void addCoins(const std::string& user, long long amount);

    // Remembers that the phone was sent the code; false, sending nothing,
    // when too many phones of its kind (new ones, or readers') wait for one
    // (see SentCodes).
    bool sendCode(const std::string& phone);
    // Whether the phone was sent a code that is still good and `code` is it.
    bool codeMatches(const std::string& phone, const std::string& code);

    enum class Registration { Added, Taken, Full };
    // Adds a reader with the phone as user id and user name, unless a reader
    // has the phone already (Taken) or the most readers registered (Full): the checks and the addition are one step, so two registrations
    // of one phone that meet add one reader. The new reader's
    // "ID" is the next of a counter, never one another reader had, and the
    // profile names the avatar's address on the server at `baseUrl`. The
    // phone's SMS code is used up.
    Registration add(const std::string& phone, const std::string& pwdDigest, const std::string& baseUrl);
    // Sets the password of a reader who recovered it by SMS code, uses the
    // code up, and ends every session of the reader.
    void setPassword(const std::string& phone, const std::string& pwdDigest);

    // Sets one field of the profile ("Data") of the reader (by user id);
    // false when there is no such reader.
    bool updateProfile(const std::string& uid, const std::string& key, const nlohmann::json& value,
                       const std::string& baseUrl);
    enum class PasswordChange { Changed, UnknownReader, WrongPassword };
    // Sets the reader's password when the old digest is the reader's, and ends
    // every session of the reader but `keptToken`, the one that changed it.
    PasswordChange changePassword(const std::string& uid, const std::string& keptToken, const std::string& oldDigest,
                                  const std::string& newDigest);

    // The counts of the profile's "Expand" that the readers' records give.
    ReaderRecordCounts& recordCounts() { return recordCounts_; }

    // A reader enters the invitation code of the reader who invited them:
    // one of another reader's codes, once per reader.
    enum class Invitation { Applied, Empty, Own, Unknown, AlreadyApplied };
    Invitation applyInviteCode(const std::string& user, const std::string& code);

private:
    nlohmann::json sampleUsers(const std::string& baseUrl) const;
    std::optional<nlohmann::json> sampleUser(const std::string& uid, const std::string& baseUrl) const;
    // The stored reader, a sample reader copied among the added ones first so
    // that changes stay in memory; null when there is none.
    nlohmann::json* changeableLocked(const std::string& uid, const std::string& baseUrl);
    std::string passwordDigestLocked(const nlohmann::json& user) const;
    bool existsLocked(const std::string& phone) const;
    // The user ids of `users.json`, read at the first ask: the file never
    // changes while the server runs, and each ask for a code asks for them.
    const std::set<std::string>& sampleUidsLocked() const;
    // The codes of the phone's kind: a reader's to recover, another's to register.
    SentCodes& codesOfLocked(const std::string& phone);
    // The stored or sample reader of that user id, as stored.
    std::optional<nlohmann::json> userLocked(const std::string& uid, const std::string& baseUrl) const;
    // The sample readers' sessions of `users.json`, opened at the first ask of any.
    void openSampleSessionsLocked() const;
    // The user id of the session `token`.
    std::optional<std::string> sessionReaderLocked(const std::string& token) const;
    void endSessionsLocked(const std::string& uid, const std::string& keptToken);
    long long& coinsLocked(const std::string& user) const;
    // The session's "Token" and the reader's "Data", the coins told as they are now.
    nlohmann::json sessionOfLocked(const nlohmann::json& user, const std::string& token) const;

    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    std::map<std::string, nlohmann::json> added_;
    std::map<std::string, std::string> passwords_;
    std::size_t mostRegistered_;
    SentCodes registrationCodes_;
    SentCodes recoveryCodes_;
    int nextAddedId_;
    // The open sessions: the reader's user id by token.
    mutable std::map<std::string, std::string> sessions_;
    mutable bool sampleSessionsOpened_ = false;
    mutable std::optional<std::set<std::string>> sampleUids_;
    mutable std::map<std::string, long long> coins_;
    // Each reader who entered an invitation code, and whose it was.
    std::map<std::string, std::string> invitedBy_;
    ReaderRecordCounts recordCounts_;
};

} // namespace devserver
