#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace devserver {

// The SMS codes the stand-in has sent and not yet seen used: a code is good
// for kLifetime seconds of platform::Clock (so a test moves it on), once. A
// phone has one code at a time (sending again renews it), and at most
// `mostKept` phones (kMostKept unless told) wait at once: a send to another
// phone while that many wait is refused, so that codes sent to phones a client
// makes up never pile up nor push out the code a real reader waits for. Not
// thread-safe: its owner locks.
class SentCodes {
public:
    static constexpr double kLifetime = 600;
    static constexpr std::size_t kMostKept = 10'000;

    explicit SentCodes(std::size_t mostKept = kMostKept) : mostKept_(mostKept) {}

    // Sends the phone a code; false, sending nothing, when kMostKept other
    // phones wait.
    bool send(const std::string& phone);
    // Whether the phone was sent a code that is still good.
    bool waiting(const std::string& phone);
    // The phone's code was used: it is good no more.
    void forget(const std::string& phone);

    std::size_t size() const { return sentAt_.size(); }

private:
    void forgetOld();

    std::size_t mostKept_;
    std::map<std::string, double> sentAt_;
    // The same codes by the time each was sent, oldest first, to forget them
    // as they age.
    std::set<std::pair<double, std::string>> byAge_;
};

} // namespace devserver
