#include "devserver/SampleAccounts.h"

#include "devserver/RandomHex.h"
#include "devserver/SampleData.h"
#include "platform/foundation/Json.h"

namespace devserver {

namespace {
// Ids of registered readers follow the sample readers'.
constexpr int kFirstAddedId = 20001;
// A reader's invitation code is this and the reader's id, as the sample
// reader's is, so no two readers share one.
constexpr const char* kInviteCodePrefix = "JC";

// A session token: kTokenBytes random bytes, so that nothing a client knows
// (a phone number, the time) tells it.
std::string randomSessionToken()
{
    return randomHex(SampleAccounts::kTokenBytes);
}
} // namespace

SampleAccounts::SampleAccounts(std::filesystem::path folder, Limits limits)
    : folder_(std::move(folder)),
      mostRegistered_(limits.registered),
      registrationCodes_(limits.codesWaiting),
      recoveryCodes_(limits.codesWaiting),
      nextAddedId_(kFirstAddedId)
{
}

nlohmann::json SampleAccounts::sampleUsers(const std::string& baseUrl) const
{
    // The file is read and parsed again on every call; a missing file, a parse failure or a top
    // level that is not an array all give an empty array.
    auto text = SampleData::readText(folder_ / "users.json", baseUrl);
    nlohmann::json users = text ? platform::json::parse(*text).value_or(nullptr) : nullptr;
    return users.is_array() ? users : nlohmann::json::array();
}

std::optional<nlohmann::json> SampleAccounts::sampleUser(const std::string& uid, const std::string& baseUrl) const
{
    // A linear search of a fresh read, so the first record with that "Uid" wins.
    for (const auto& user : sampleUsers(baseUrl))
        if (platform::json::textValue(platform::json::member(user, "Uid")) == uid)
            return user;
    return std::nullopt;
}

std::optional<nlohmann::json> SampleAccounts::userLocked(const std::string& uid, const std::string& baseUrl) const
{
    // A copy kept in added_ shadows the file, so profile changes made through changeableLocked are
    // what callers see.
    if (auto added = added_.find(uid); added != added_.end())
        return added->second;
    return sampleUser(uid, baseUrl);
}

void SampleAccounts::openSampleSessionsLocked() const
{
    // Runs its body once for the server's life; later changes to the file's tokens are not seen.
    if (sampleSessionsOpened_)
        return;
    sampleSessionsOpened_ = true;
    for (const auto& user : sampleUsers("")) {
        const std::string sampleToken = platform::json::textValue(platform::json::member(user, "Token"));
        // Records without a "Token" open no session, and emplace keeps the first reader of a token
        // given twice.
        if (!sampleToken.empty())
            sessions_.emplace(sampleToken, platform::json::textValue(platform::json::member(user, "Uid")));
    }
}

std::optional<std::string> SampleAccounts::sessionReaderLocked(const std::string& token) const
{
    // Called even for an empty token so the sample sessions exist before any lookup.
    openSampleSessionsLocked();
    if (token.empty())
        return std::nullopt;
    auto found = sessions_.find(token);
    if (found == sessions_.end())
        return std::nullopt;
    return found->second;
}

void SampleAccounts::endSessionsLocked(const std::string& uid, const std::string& keptToken)
{
    openSampleSessionsLocked();
    // setPassword passes an empty keptToken to end every session of the reader, while
    // changePassword keeps the caller's own.
    std::erase_if(sessions_, [&](const auto& session) { return session.second == uid && session.first != keptToken; });
}

std::optional<nlohmann::json> SampleAccounts::signIn(const std::string& uid, const std::string& pwdDigest,
                                                     const std::string& baseUrl)
{
    std::lock_guard lock(mutex_);
    auto user = userLocked(uid, baseUrl);
    if (!user)
        return std::nullopt;
    const std::string expected = passwordDigestLocked(*user);
    // A reader with no digest at all can never sign in, not even with an empty pwdDigest.
    if (expected.empty() || expected != pwdDigest)
        return std::nullopt;
    // The sample tokens are loaded first so the collision loop below also avoids them.
    openSampleSessionsLocked();
    std::string token = randomSessionToken();
    while (sessions_.contains(token))
        token = randomSessionToken();
    sessions_[token] = uid;
    return sessionOfLocked(*user, token);
}

bool SampleAccounts::exists(const std::string& phone) const
{
    std::lock_guard lock(mutex_);
    return existsLocked(phone);
}

bool SampleAccounts::existsLocked(const std::string& phone) const
{
    // A reader's phone is their user id, so the phone is looked up directly as a key.
    return added_.contains(phone) || sampleUidsLocked().contains(phone);
}

const std::set<std::string>& SampleAccounts::sampleUidsLocked() const
{
    // Cached after the first build, unlike sampleUsers, which reads the file again each time.
    if (!sampleUids_) {
        sampleUids_.emplace();
        for (const auto& user : sampleUsers(""))
            sampleUids_->insert(platform::json::textValue(platform::json::member(user, "Uid")));
    }
    return *sampleUids_;
}

SentCodes& SampleAccounts::codesOfLocked(const std::string& phone)
{
    // Whether the phone belongs to a reader decides the pool, so a made-up phone can only fill
    // registrationCodes_.
    return existsLocked(phone) ? recoveryCodes_ : registrationCodes_;
}

std::optional<nlohmann::json> SampleAccounts::byToken(const std::string& token, const std::string& baseUrl) const
{
    std::lock_guard lock(mutex_);
    auto uid = sessionReaderLocked(token);
    auto user = uid ? userLocked(*uid, baseUrl) : std::nullopt;
    if (!user)
        return std::nullopt;
    return sessionOfLocked(*user, token);
}

std::optional<std::string> SampleAccounts::reader(const std::string& token) const
{
    std::lock_guard lock(mutex_);
    return sessionReaderLocked(token);
}

bool SampleAccounts::isSampleReader(const std::string& user) const
{
    return !user.empty() && sampleUser(user, "").has_value();
}

long long& SampleAccounts::coinsLocked(const std::string& user) const
{
    // A std::map keeps references to its elements valid across inserts, so the returned reference
    // can be changed by the caller while the lock is held.
    auto found = coins_.find(user);
    if (found != coins_.end())
        return found->second;
    long long start = 0;
    // The start comes from the file even for a sample reader copied into added_; anyone not in the
    // file starts at 0.
    if (auto sample = sampleUser(user, ""))
        start = platform::json::longValue(
            platform::json::member(platform::json::member(platform::json::member(*sample, "Data"), "Expand"),
                                   "IntegralCount"));
    return coins_.emplace(user, start).first->second;
}

nlohmann::json SampleAccounts::sessionOfLocked(const nlohmann::json& user, const std::string& token) const
{
    // Works on a copy, so the stored record's IntegralCount is never written; it is replaced here
    // with the live count, for example 120 after spending 30 from a file count of 150.
    nlohmann::json data = platform::json::member(user, "Data");
    if (!data.is_object())
        data = nlohmann::json::object();
    if (!data["Expand"].is_object())
        data["Expand"] = nlohmann::json::object();
    data["Expand"]["IntegralCount"] = coinsLocked(platform::json::textValue(platform::json::member(user, "Uid")));
    return {{"Token", token}, {"Data", std::move(data)}};
}

long long SampleAccounts::coins(const std::string& user) const
{
    std::lock_guard lock(mutex_);
    return coinsLocked(user);
}

bool SampleAccounts::spendCoins(const std::string& user, long long amount)
{
    std::lock_guard lock(mutex_);
    long long& coins = coinsLocked(user);
    // Refuses negative amounts, which would otherwise add coins; with 50 coins, 60 fails and 50
    // leaves 0.
    if (amount < 0 || amount > coins)
        return false;
    coins -= amount;
    return true;
}

void SampleAccounts::addCoins(const std::string& user, long long amount)
{
    std::lock_guard lock(mutex_);
    coinsLocked(user) += amount;
}

bool SampleAccounts::sendCode(const std::string& phone)
{
    std::lock_guard lock(mutex_);
    return codesOfLocked(phone).send(phone);
}

bool SampleAccounts::codeMatches(const std::string& phone, const std::string& code)
{
    std::lock_guard lock(mutex_);
    // The phone has to have a code still waiting in its pool, and the code has to equal kSmsCode.
    return codesOfLocked(phone).waiting(phone) && code == kSmsCode;
}

SampleAccounts::Registration SampleAccounts::add(const std::string& phone, const std::string& pwdDigest,
                                                 const std::string& baseUrl)
{
    std::lock_guard lock(mutex_);
    if (existsLocked(phone))
        return Registration::Taken;
    // The distance from kFirstAddedId counts registrations only; with a limit of 2, ids 20001 and
    // 20002 are given and the third asks sees 2 >= 2 and gets Full.
    if (static_cast<std::size_t>(nextAddedId_ - kFirstAddedId) >= mostRegistered_)
        return Registration::Full;
    const int id = nextAddedId_++;
    // The avatar's address, served by SampleUserCentre: the default picture
    // until the reader uploads one, then the upload, to every session.
    const std::string avatar = baseUrl + "/site/upload/avatar/" + std::to_string(id) + ".jpg";
    added_[phone] = {{"Uid", phone},
                     {"PwdMd5", pwdDigest},
                     {"Data",
                      {{"ID", id},
                       {"User_Name", phone},
                       {"Sex", 1},
                       {"Phone", phone},
                       {"NewsPaperGroupIdx", 1},
                       {"Image", avatar},
                       {"ImageUrl", avatar},
                       {"InviteCode", kInviteCodePrefix + std::to_string(id)}}}};
    // Uses up the registration code so it cannot register the phone again.
    registrationCodes_.forget(phone);
    return Registration::Added;
}

void SampleAccounts::setPassword(const std::string& phone, const std::string& pwdDigest)
{
    std::lock_guard lock(mutex_);
    // The reader's code is in recoveryCodes_ because the phone exists.
    recoveryCodes_.forget(phone);
    // Stored apart from the record, and passwordDigestLocked prefers it over "PwdMd5".
    passwords_[phone] = pwdDigest;
    endSessionsLocked(phone, "");
}

std::string SampleAccounts::passwordDigestLocked(const nlohmann::json& user) const
{
    auto changed = passwords_.find(platform::json::textValue(platform::json::member(user, "Uid")));
    return changed != passwords_.end() ? changed->second
                                       : platform::json::textValue(platform::json::member(user, "PwdMd5"));
}

nlohmann::json* SampleAccounts::changeableLocked(const std::string& uid, const std::string& baseUrl)
{
    if (auto added = added_.find(uid); added != added_.end())
        return &added->second;
    auto sample = sampleUser(uid, baseUrl);
    if (!sample)
        return nullptr;
    // Copies the sample into added_ without moving nextAddedId_, so it does not count against
    // registrations; std::map keeps the returned pointer valid.
    return &(added_[uid] = std::move(*sample));
}

bool SampleAccounts::updateProfile(const std::string& uid, const std::string& key, const nlohmann::json& value,
                                   const std::string& baseUrl)
{
    std::lock_guard lock(mutex_);
    nlohmann::json* user = changeableLocked(uid, baseUrl);
    if (!user)
        return false;
    // Makes sure "Data" is an object before a key is set in it.
    if (!(*user)["Data"].is_object())
        (*user)["Data"] = nlohmann::json::object();
    (*user)["Data"][key] = value;
    return true;
}

SampleAccounts::PasswordChange SampleAccounts::changePassword(const std::string& uid, const std::string& keptToken,
                                                              const std::string& oldDigest, const std::string& newDigest)
{
    std::lock_guard lock(mutex_);
    auto user = userLocked(uid, "");
    if (!user)
        return PasswordChange::UnknownReader;
    // Compares against the current digest, so a password already changed must be given as the new
    // one.
    if (passwordDigestLocked(*user) != oldDigest)
        return PasswordChange::WrongPassword;
    passwords_[uid] = newDigest;
    endSessionsLocked(uid, keptToken);
    return PasswordChange::Changed;
}

SampleAccounts::Invitation SampleAccounts::applyInviteCode(const std::string& user, const std::string& code)
{
    // Checked before taking the lock, since an empty code needs no state.
    if (code.empty())
        return Invitation::Empty;
    std::lock_guard lock(mutex_);
    auto codeOf = [](const nlohmann::json& reader) {
        return platform::json::textValue(platform::json::member(platform::json::member(reader, "Data"), "InviteCode"));
    };
    std::optional<std::string> inviter;
    auto consider = [&](const nlohmann::json& reader) {
        const std::string uid = platform::json::textValue(platform::json::member(reader, "Uid"));
        if (!inviter && codeOf(reader) == code)
            inviter = uid;
    };
    // Added readers come first, so a sample reader's changed invitation code is matched in its
    // stored copy.
    for (const auto& [phone, reader] : added_)
        consider(reader);
    for (const auto& reader : sampleUsers(""))
        if (!added_.contains(platform::json::textValue(platform::json::member(reader, "Uid"))))
            consider(reader);
    if (!inviter)
        return Invitation::Unknown;
    // Entering one's own code is caught before the repeat check, so it never records anything.
    if (*inviter == user)
        return Invitation::Own;
    if (invitedBy_.contains(user))
        return Invitation::AlreadyApplied;
    invitedBy_[user] = *inviter;
    return Invitation::Applied;
}

} // namespace devserver
