#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform::testing {

// A plain GET of `path` from the server on the loopback address.
std::string getRequest(const std::string& path);
// A reply's status line, and its body: what follows its head.
std::string statusOf(const std::string& reply);
std::string bodyOf(const std::string& reply);

// A client of the stand-in server on a socket of its own that sends what the
// test says when it says so, as a slow or hostile client would.
class RawClient {
public:
    explicit RawClient(int port);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }
    // Whether a read has found the connection ended by the server.
    bool closed() const { return closed_; }

    // False once the server has closed or reset the connection.
    bool send(const std::string& bytes);

    // One reply: its head and as much body as its Content-Length says, or
    // what came before the server closed or `seconds` passed. What came
    // after it (the replies to requests sent at once) waits for the next call.
    std::string readReply(double seconds);

    // One reply's head alone, as a HEAD's reply is, or what came before the
    // server closed or `seconds` passed; what came after it waits for the
    // next call.
    std::string readHead(double seconds);

    // Everything the server sends until it ends the connection or `seconds`
    // pass: a reply whose end is the connection's, or what follows a reply.
    std::string readUntilClosed(double seconds);

    // Whether the server ends the connection within `seconds`, whatever it
    // sent before.
    bool closedWithin(double seconds);

private:
    // Reads until `ended` tells the length of what is wanted (npos while it
    // has not all come), the server closes, or `seconds` pass; what came
    // after it waits for the next call.
    std::string readUntil(double seconds, const std::function<std::size_t(const std::string&)>& ended);

    int socket_;
    std::string pending_;
    bool connected_ = false;
    bool closed_ = false;
};

} // namespace platform::testing
