#include "devserver/SampleAccounts.h"

#include "devserver/SampleData.h"
#include "platform/foundation/Json.h"

namespace devserver {

namespace {
// Ids of registered readers follow the sample readers'.
constexpr int kFirstAddedId = 20001;
// A reader's invitation code is this and the reader's id, as the sample
// reader's is, so no two readers share one.
constexpr const char* kInviteCodePrefix = "JC";
} // namespace

SampleAccounts::SampleAccounts(std::filesystem::path folder) : folder_(std::move(folder)) {}

nlohmann::json SampleAccounts::sampleUsers(const std::string& baseUrl) const
{
    auto text = SampleData::readText(folder_ / "users.json", baseUrl);
    nlohmann::json users = text ? platform::json::parse(*text).value_or(nullptr) : nullptr;
    return users.is_array() ? users : nlohmann::json::array();
}

std::optional<nlohmann::json> SampleAccounts::sampleUser(const std::string& uid, const std::string& baseUrl) const
{
    for (const auto& user : sampleUsers(baseUrl))
        if (platform::json::textValue(platform::json::member(user, "Uid")) == uid)
            return user;
    return std::nullopt;
}

std::optional<nlohmann::json> SampleAccounts::signIn(const std::string& uid, const std::string& pwdDigest,
                                                     const std::string& baseUrl) const
{
    std::lock_guard lock(mutex_);
    nlohmann::json user;
    if (auto added = added_.find(uid); added != added_.end())
        user = added->second;
    else if (auto sample = sampleUser(uid, baseUrl))
        user = *sample;
    else
        return std::nullopt;
    const std::string expected = passwordDigestLocked(user);
    if (expected.empty() || expected != pwdDigest)
        return std::nullopt;
    return sessionOfLocked(user);
}

bool SampleAccounts::exists(const std::string& phone) const
{
    std::lock_guard lock(mutex_);
    return added_.contains(phone) || sampleUser(phone, "").has_value();
}

std::optional<nlohmann::json> SampleAccounts::userByTokenLocked(const std::string& token,
                                                                const std::string& baseUrl) const
{
    if (token.empty())
        return std::nullopt;
    auto matches = [&token](const nlohmann::json& user) {
        return platform::json::textValue(platform::json::member(user, "Token")) == token;
    };
    for (const auto& [phone, user] : added_)
        if (matches(user))
            return user;
    for (const auto& user : sampleUsers(baseUrl))
        if (matches(user))
            return user;
    return std::nullopt;
}

std::optional<nlohmann::json> SampleAccounts::byToken(const std::string& token, const std::string& baseUrl) const
{
    std::lock_guard lock(mutex_);
    auto user = userByTokenLocked(token, baseUrl);
    if (!user)
        return std::nullopt;
    return sessionOfLocked(*user);
}

std::optional<std::string> SampleAccounts::reader(const std::string& token) const
{
    std::lock_guard lock(mutex_);
    auto user = userByTokenLocked(token, "");
    if (!user)
        return std::nullopt;
    return platform::json::textValue(platform::json::member(*user, "Uid"));
}

bool SampleAccounts::isSampleReader(const std::string& user) const
{
    return !user.empty() && sampleUser(user, "").has_value();
}

long long& SampleAccounts::coinsLocked(const std::string& user) const
{
    auto found = coins_.find(user);
    if (found != coins_.end())
        return found->second;
    long long start = 0;
    if (auto sample = sampleUser(user, ""))
        start = platform::json::longValue(
            platform::json::member(platform::json::member(platform::json::member(*sample, "Data"), "Expand"),
                                   "IntegralCount"));
    return coins_.emplace(user, start).first->second;
}

nlohmann::json SampleAccounts::sessionOfLocked(const nlohmann::json& user) const
{
    nlohmann::json data = platform::json::member(user, "Data");
    if (!data.is_object())
        data = nlohmann::json::object();
    if (!data["Expand"].is_object())
        data["Expand"] = nlohmann::json::object();
    data["Expand"]["IntegralCount"] = coinsLocked(platform::json::textValue(platform::json::member(user, "Uid")));
    return {{"Token", platform::json::member(user, "Token")}, {"Data", std::move(data)}};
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

void SampleAccounts::sendCode(const std::string& phone)
{
    std::lock_guard lock(mutex_);
    codesSent_.insert(phone);
}

bool SampleAccounts::codeMatches(const std::string& phone, const std::string& code) const
{
    std::lock_guard lock(mutex_);
    return codesSent_.contains(phone) && code == kSmsCode;
}

void SampleAccounts::add(const std::string& phone, const std::string& pwdDigest)
{
    std::lock_guard lock(mutex_);
    const int id = kFirstAddedId + static_cast<int>(added_.size());
    added_[phone] = {{"Uid", phone},
                     {"PwdMd5", pwdDigest},
                     {"Token", "sample-token-" + phone},
                     {"Data",
                      {{"ID", id},
                       {"User_Name", phone},
                       {"Sex", 1},
                       {"Phone", phone},
                       {"NewsPaperGroupIdx", 1},
                       {"ImageUrl", ""},
                       {"InviteCode", kInviteCodePrefix + std::to_string(id)}}}};
}

void SampleAccounts::setPassword(const std::string& phone, const std::string& pwdDigest)
{
    std::lock_guard lock(mutex_);
    passwords_[phone] = pwdDigest;
}

std::string SampleAccounts::passwordDigestLocked(const nlohmann::json& user) const
{
    auto changed = passwords_.find(platform::json::textValue(platform::json::member(user, "Uid")));
    return changed != passwords_.end() ? changed->second
                                       : platform::json::textValue(platform::json::member(user, "PwdMd5"));
}

nlohmann::json* SampleAccounts::changeableByTokenLocked(const std::string& token, const std::string& baseUrl)
{
    if (token.empty())
        return nullptr;
    auto matches = [&token](const nlohmann::json& user) {
        return platform::json::textValue(platform::json::member(user, "Token")) == token;
    };
    for (auto& [phone, user] : added_)
        if (matches(user))
            return &user;
    for (const auto& user : sampleUsers(baseUrl)) {
        if (matches(user)) {
            auto& copy = added_[platform::json::textValue(platform::json::member(user, "Uid"))];
            copy = user;
            return &copy;
        }
    }
    return nullptr;
}

bool SampleAccounts::updateProfile(const std::string& token, const std::string& key, const nlohmann::json& value,
                                   const std::string& baseUrl)
{
    std::lock_guard lock(mutex_);
    nlohmann::json* user = changeableByTokenLocked(token, baseUrl);
    if (!user)
        return false;
    if (!(*user)["Data"].is_object())
        (*user)["Data"] = nlohmann::json::object();
    (*user)["Data"][key] = value;
    return true;
}

SampleAccounts::PasswordChange SampleAccounts::changePassword(const std::string& token, const std::string& oldDigest,
                                                              const std::string& newDigest, const std::string& baseUrl)
{
    std::lock_guard lock(mutex_);
    nlohmann::json* user = changeableByTokenLocked(token, baseUrl);
    if (!user)
        return PasswordChange::UnknownToken;
    if (passwordDigestLocked(*user) != oldDigest)
        return PasswordChange::WrongPassword;
    passwords_[platform::json::textValue(platform::json::member(*user, "Uid"))] = newDigest;
    return PasswordChange::Changed;
}

SampleAccounts::Invitation SampleAccounts::applyInviteCode(const std::string& user, const std::string& code)
{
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
    for (const auto& [phone, reader] : added_)
        consider(reader);
    for (const auto& reader : sampleUsers(""))
        if (!added_.contains(platform::json::textValue(platform::json::member(reader, "Uid"))))
            consider(reader);
    if (!inviter)
        return Invitation::Unknown;
    if (*inviter == user)
        return Invitation::Own;
    if (invitedBy_.contains(user))
        return Invitation::AlreadyApplied;
    invitedBy_[user] = *inviter;
    return Invitation::Applied;
}

} // namespace devserver
