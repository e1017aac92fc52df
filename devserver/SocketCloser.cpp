/*
 * Walks the process's descriptors under /proc/self/fd and shuts down the connected sockets whose
 * local port, and optionally peer port, match; the public calls differ only in whether the peer
 * port is checked.
 */
#include "devserver/SocketCloser.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace devserver {

namespace {
int portOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    // Any other family, a Unix socket say, gets -1 and so matches no port from 0 up.
    return -1;
}
} // namespace

void SocketCloser::closeConnection(int localPort, int peerPort)
{
    closeMatching(localPort, peerPort);
}

void SocketCloser::closeAllConnections(int localPort)
{
    closeMatching(localPort, -1);
}

void SocketCloser::closeMatching(int localPort, int peerPort)
{
    std::error_code error;
    // The error_code overload turns a missing or unreadable folder into an empty loop rather than
    // a throw.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::string name = entry.path().filename().string();
        char* end = nullptr;
        long fd = std::strtol(name.c_str(), &end, 10);
        // Skips names not wholly decimal: for "12x", strtol stops at 'x'.
        if (name.empty() || *end != '\0')
            continue;
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localLength = sizeof local;
        socklen_t peerLength = sizeof peer;
        // A listening socket has no peer, and the process's own client sockets
        // have the server's port as their peer's, not as their own.
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLength) != 0
            || getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
            continue;
        if (portOf(local) != localPort || (peerPort >= 0 && portOf(peer) != peerPort))
            continue;
        // Shutting down, not closing, ends the connection's reads and writes while the descriptor
        // stays with whoever owns it.
        shutdown(static_cast<int>(fd), SHUT_RDWR);
    }
}

} // namespace devserver
