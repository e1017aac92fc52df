#pragma once

namespace devserver {

// Shuts down accepted connections of the stand-in server from inside the
// process. The HTTP library gives a handler no way to drop its connection, and
// keeps idle kept-alive connections open for seconds when it stops; the server
// finds those sockets among the process's open files by their ports instead.
class SocketCloser {
public:
    // Shuts down the accepted connection on `localPort` whose peer uses `peerPort`.
    static void closeConnection(int localPort, int peerPort);
    // Shuts down every accepted connection on `localPort`.
    static void closeAllConnections(int localPort);

private:
    static void closeMatching(int localPort, int peerPort);
};

} // namespace devserver
