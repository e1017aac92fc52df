#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <utility>

namespace devserver {

// The SMS codes the stand-in has sent and not yet seen used: a code is good
// for kLifetime seconds of platform::Clock (so a test moves it on), once, and
// at most kMostKept are kept, the oldest forgotten first, so that codes sent
// to phones a client makes up never pile up. Not thread-safe: its owner locks.
class SentCodes {
public:
    static constexpr double kLifetime = 600;
    static constexpr std::size_t kMostKept = 10'000;

    void send(const std::string& phone);
    // Whether the phone was sent a code that is still good.
    bool waiting(const std::string& phone);
    // The phone's code was used: it is good no more.
    void forget(const std::string& phone);

    std::size_t size() const { return sentAt_.size(); }

private:
    void forgetOld();

    std::map<std::string, double> sentAt_;
    // Each send in the order made, with its time; a later send to the same
    // phone leaves an earlier entry here that no longer names its code.
    std::deque<std::pair<double, std::string>> sends_;
};

} // namespace devserver
