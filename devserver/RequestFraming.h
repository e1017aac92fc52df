#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

// What the door answers a request it does not take.
struct Refusal {
    int status = 0;
    std::string text;
};

// A request's head as the door read it, and what it says of the body.
struct RequestHead {
    std::string method;
    // The path, then '?' and the query, as sent; of a target sent in the
    // absolute form, its path and query, its authority the Host's value.
    std::string target;
    bool http10 = false;
    std::vector<std::pair<std::string, std::string>> headers;
    std::uint64_t contentLength = 0;
    bool chunked = false;
    bool expectsContinue = false;
    // Asked to end the connection after the reply ("Connection: close", or HTTP/1.0).
    bool closes = false;

    bool hasBody() const { return chunked || contentLength > 0; }
    // The first value of a header (names ignore case), or "".
    std::string value(const std::string& name) const;
    std::size_t count(const std::string& name) const;
};

// Reads a request's head as it arrives, one way, as RFC 9112 has it, and
// says as soon as it ends or is refused; whatever it refuses, nothing of it
// is ever read as something else. Every line ends in CR LF; a bare CR or LF,
// a NUL, a control character in a value, a line folded onto the one before
// (or blanks before the first header), a header name that is not a token or
// blanks before its colon are refused 400. A request line is a token method,
// one blank, a target without a blank or control character, one blank, and
// HTTP/1.1 or HTTP/1.0 (another version 505). The target is the origin form (a
// path from '/' and its query) or the absolute form (RFC 9112 §3.2.2) of an
// http or https address whose host is not empty, without user information
// ("http://host:port/path?query"), which is read as its origin form ("/" for
// an empty path) with its authority as the request's Host, whatever the Host
// header said; any other form is refused 400. An HTTP/1.1 request has exactly
// one Host, in the absolute form too. Content-Length is plain digits, given once;
// Transfer-Encoding is "chunked" alone (another coding 501), given once,
// never beside a length nor in HTTP/1.0.
//
// Its bounds hold the byte they pass: a line (the request line or a header)
// of more than kMaxLineBytes with its line end, a head of more than kMaxBytes
// or more than kMaxHeaderLines header lines is refused 431.
//
// As Kind::Fields it reads header lines alone, up to their empty line: a
// chunked body's trailer, a multipart part's head (their callers refuse
// their bounds as 413, since they are the body's).
class HeadReader {
public:
    enum class State { Reading, Ended, Refused };
    enum class Kind { Request, Fields };

    static constexpr std::size_t kMaxLineBytes = 8 * 1024;
    static constexpr std::size_t kMaxBytes = 64 * 1024;
    static constexpr std::size_t kMaxHeaderLines = 100;

    explicit HeadReader(Kind kind = Kind::Request)
        : kind_(kind)
    {
    }

    // Takes bytes up to the head's end or its refusal; how many it took.
    std::size_t take(const char* bytes, std::size_t count);
    State state() const { return state_; }
    // Whether a byte of the head has come.
    bool started() const { return bytes_ > 0; }
    const Refusal& refusal() const { return refusal_; }
    // The head, once ended.
    RequestHead& head() { return head_; }

private:
    void refuse(int status, std::string text);
    void endLine();
    void readRequestLine(const std::string& line);
    void readField(const std::string& line);
    void endHead();

    const Kind kind_;
    State state_ = State::Reading;
    Refusal refusal_;
    RequestHead head_;
    std::string line_;
    std::size_t bytes_ = 0;
    std::size_t fieldLines_ = 0;
    bool sawRequestLine_ = false;
    // An absolute target's host and port, which the Host takes.
    std::string authority_;
};

// Decodes a chunked body as it arrives: each size line hex digits only,
// perhaps an extension after ';', then CR LF; the chunk's data and CR LF; a
// last chunk of size 0, a trailer of header lines (taken and dropped) and
// an empty line. Anything else is refused 400.
//
// The body is held to `limit` counted as sent (sizes, extensions, line ends
// and trailer with the data), so a body of tiny chunks is held too: a chunk
// is refused 413 from its size line, before a byte of it is read, once its
// size says the body would pass the limit; so is a size line or a trailer
// over a head's bounds. The data goes to `take` as it comes, so what is
// held is what has come, never what a size line declares; a body `take`
// cannot hold (false) is refused 503.
class ChunkedBody {
public:
    enum class State { Reading, Ended, Refused };

    ChunkedBody(std::size_t limit, std::function<bool(std::string_view)> take);

    // Takes bytes up to the body's end or its refusal, the data handed on;
    // how many it took.
    std::size_t take(const char* bytes, std::size_t count);
    State state() const { return state_; }
    const Refusal& refusal() const { return refusal_; }
    // The body's bytes taken so far, framing and all.
    std::size_t taken() const { return taken_; }

private:
    enum class Step { Size, Extension, SizeEnd, Data, DataCr, DataLf, Trailer };

    void refuse(int status, std::string text);
    void takeFraming(char byte);
    void endSizeLine();

    const std::size_t limit_;
    std::function<bool(std::string_view)> take_;
    State state_ = State::Reading;
    Refusal refusal_;
    Step step_ = Step::Size;
    std::size_t taken_ = 0;
    std::uint64_t chunkSize_ = 0;
    std::size_t sizeDigits_ = 0;
    std::size_t lineBytes_ = 0;
    std::uint64_t dataLeft_ = 0;
    HeadReader trailer_{HeadReader::Kind::Fields};
};

} // namespace devserver
