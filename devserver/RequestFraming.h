#pragma once

#include <cstddef>

namespace devserver {

// Follows a request's head as it arrives, a byte at a time, and says as soon
// as it ends or passes what the server takes. The HTTP library reads a line
// whole before it looks at its length, however long it grows, and keeps every
// header line it reads; here a line (the request line or a header) longer
// than kMaxLineBytes with its line end, a head longer than kMaxBytes, or more
// than kMaxHeaderLines header lines is too large the byte it passes. The head
// ends, as the library reads it, at the first line after the request line
// that is "\r\n" alone.
class HeadMeter {
public:
    enum class State { Reading, Ended, TooLarge };

    static constexpr std::size_t kMaxLineBytes = 8 * 1024;
    static constexpr std::size_t kMaxBytes = 64 * 1024;
    static constexpr std::size_t kMaxHeaderLines = 100;

    State take(char byte);
    State state() const { return state_; }

private:
    State state_ = State::Reading;
    std::size_t bytes_ = 0;
    std::size_t lines_ = 0;
    std::size_t lineBytes_ = 0;
    bool lineBeganWithCr_ = false;
};

// Follows a body as it arrives, framing and all, and says as soon as it
// passes `limit` bytes. A chunked body is too large the moment a chunk's size
// line declares more than the limit leaves, before a byte of that chunk is
// read: how fast a client can push its chunks never decides the refusal. A
// body is counted as sent (sizes, extensions, line ends and trailers with
// the data), so a body of tiny chunks is held to the limit too. A chunked
// body ends with the line after its last chunk, as the library reads it;
// framing the meter cannot follow is left to the library, which refuses it,
// and is still held to the limit.
class BodyMeter {
public:
    enum class State { Reading, Ended, TooLarge };

    BodyMeter(std::size_t limit, bool chunked);

    // Takes the next `count` bytes of the body.
    State take(const char* bytes, std::size_t count);
    State state() const { return state_; }
    // The body's bytes taken so far.
    std::size_t taken() const { return taken_; }

private:
    enum class Step { Size, Extension, Data, DataEnd, Trailer, Plain };

    void takeFraming(char byte);
    void endSizeLine();

    const std::size_t limit_;
    State state_ = State::Reading;
    Step step_;
    std::size_t taken_ = 0;
    std::size_t chunkSize_ = 0;
    bool sizeHasDigits_ = false;
    std::size_t dataLeft_ = 0;
    std::size_t lineBytes_ = 0;
};

} // namespace devserver
