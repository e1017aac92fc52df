#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include <openssl/types.h>

// A small https server on 127.0.0.1 for tests of secure requests: a fresh
// self-signed certificate for 127.0.0.1, written to a file the client is told
// to trust, and fixed raw replies by path, one request per connection.
class TlsStandIn {
public:
    // The certificate goes into `folder`.
    explicit TlsStandIn(const std::filesystem::path& folder);
    ~TlsStandIn();
    TlsStandIn(const TlsStandIn&) = delete;
    TlsStandIn& operator=(const TlsStandIn&) = delete;

    const std::filesystem::path& certificateFile() const { return certificateFile_; }
    std::string url(const std::string& path) const;
    // The whole reply to a request for `path`, status line and headers included.
    // Set before the first request.
    void setRawReply(const std::string& path, std::string reply) { replies_[path] = std::move(reply); }

private:
    void serve();
    void answer(int connection);

    SSL_CTX* context_ = nullptr;
    std::filesystem::path certificateFile_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::map<std::string, std::string> replies_;
    std::thread thread_;
};
