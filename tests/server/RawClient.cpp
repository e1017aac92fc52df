/*
 * Drives a loopback TCP connection: send writes all of its bytes or fails, and every read goes
 * through readUntil. readUntil polls against a steady-clock deadline until a framing rule reports
 * that the wanted bytes are complete. Bytes past that end stay in pending_ and are served first by
 * the next read, so pipelined replies come back one per call. A read that finds the connection
 * ended sets closed_; closedWithin reads on its own and discards what it gets.
 */
#include "tests/server/RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace platform::testing {

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
}

// The length of the reply that `bytes` begin with, as far as its head says;
// more than they hold while its head is unfinished.
std::size_t wholeLength(const std::string& bytes)
{
    const auto headEnd = bytes.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return bytes.size() + 1;
    // Only this exact spelling with one space matches; a lowercase header counts as absent, and
    // one found after the head belongs to the body.
    const auto length = bytes.find("Content-Length: ");
    if (length == std::string::npos || length > headEnd)
        return headEnd + 4;
    // E.g. a head ending at index 40 with Content-Length: 5 gives 40 + 4 + 5 = 49 bytes.
    return headEnd + 4 + std::strtoull(bytes.c_str() + length + 16, nullptr, 10);
}

bool whole(const std::string& reply)
{
    return reply.size() >= wholeLength(reply);
}

} // namespace

std::string getRequest(const std::string& path)
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

std::string statusOf(const std::string& reply)
{
    return reply.substr(0, reply.find("\r\n"));
}

std::string bodyOf(const std::string& reply)
{
    const auto end = reply.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : reply.substr(end + 4);
}

RawClient::RawClient(int port)
    : socket_(::socket(AF_INET, SOCK_STREAM, 0))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

RawClient::~RawClient()
{
    ::close(socket_);
}

bool RawClient::send(const std::string& bytes)
{
    for (std::size_t sent = 0; sent < bytes.size();) {
        // MSG_NOSIGNAL makes a write to a connection the server closed return an error instead of
        // raising SIGPIPE, which would end the test process.
        ssize_t written = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

std::string RawClient::readUntil(double seconds, const std::function<std::size_t(const std::string&)>& ended)
{
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::string bytes = std::move(pending_);
    // Cleared because a moved-from string's contents are unspecified.
    pending_.clear();
    std::size_t length;
    while ((length = ended(bytes)) == std::string::npos) {
        const int wait = millisecondsUntil(deadline);
        pollfd entry{socket_, POLLIN, 0};
        // A timeout or poll error returns the partial bytes without setting closed_, so closed()
        // tells the two cases apart.
        if (wait <= 0 || ::poll(&entry, 1, wait) <= 0)
            return bytes;
        char buffer[4096];
        const ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
        if (got <= 0) {
            closed_ = true;
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    // E.g. replies of 49 and 30 bytes in one recv: this call returns 49, and the next starts from
    // the 30 kept here.
    pending_ = bytes.substr(length);
    bytes.resize(length);
    return bytes;
}

std::string RawClient::readReply(double seconds)
{
    return readUntil(seconds, [](const std::string& bytes) { return whole(bytes) ? wholeLength(bytes) : std::string::npos; });
}

std::string RawClient::readHead(double seconds)
{
    return readUntil(seconds, [](const std::string& bytes) {
        const auto end = bytes.find("\r\n\r\n");
        return end == std::string::npos ? end : end + 4;
    });
}

std::string RawClient::readUntilClosed(double seconds)
{
    // This rule never reports an end, so only a close or the deadline returns.
    return readUntil(seconds, [](const std::string&) { return std::string::npos; });
}

// Neither reads pending_ nor sets closed_, and drops whatever data arrives before the close.
bool RawClient::closedWithin(double seconds)
{
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (;;) {
        const int wait = millisecondsUntil(deadline);
        pollfd entry{socket_, POLLIN, 0};
        if (wait <= 0 || ::poll(&entry, 1, wait) <= 0)
            return false;
        char buffer[4096];
        if (::recv(socket_, buffer, sizeof buffer, 0) <= 0)
            return true;
    }
}

} // namespace platform::testing
