/*
 * Parses a request head and a chunked body from bytes as they arrive, checking each against the
 * protocol's rules and size bounds. HeadReader::take() gathers bytes into lines; endLine() sends
 * the first line to the request line's reader and the rest to the field reader until a blank line;
 * endHead() then checks Host, Content-Length, Transfer-Encoding, Expect and Connection over the
 * whole head. ChunkedBody walks size lines, data and line ends, hands data on through its
 * callback, and reads the trailer with a HeadReader of its own. A broken rule calls refuse(),
 * which stops reading and keeps the status to answer with.
 */
#include "devserver/RequestFraming.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/foundation/Text.h"

namespace devserver {

namespace {

// A token's byte: a letter, a digit or one of the listed marks; blanks, colons and other
// separators are not.
bool isToken(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isTokenText(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), isToken);
}

// A field value's byte: visible ASCII, a blank or a tab, or any byte of a
// non-ASCII text; never another control character.
bool isValueByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u == '\t' || (u >= 0x20 && u != 0x7f);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The sizes are checked first, so strncasecmp compares exactly that many bytes and needs no
// terminator: "Host" matches "host", but not "Hosts".
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A host's byte in a URI (RFC 3986 §3.2.2): a name's or an IPv4 address's.
bool isHostByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
        return true;
    return std::string_view("-._~%!$&'()*+,;=").find(c) != std::string_view::npos;
}

// An http URI's authority: a host that is not empty (RFC 9110 §4.2.1), a name
// or an address, IPv6 in brackets, perhaps a port of digits; no user
// information, which a recipient treats as an error (RFC 9110 §4.2.4).
bool isAuthority(std::string_view authority)
{
    // In "[::1]:80" the brackets must close over at least one hex digit, colon or dot, and only a
    // colon may follow them; in "example.com:8080" the host is everything before the first colon.
    std::string_view port;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || close == 1
            || !std::all_of(authority.begin() + 1, authority.begin() + static_cast<std::ptrdiff_t>(close),
                            [](char c) { return platform::text::hexDigit(c) >= 0 || c == ':' || c == '.'; }))
            return false;
        port = authority.substr(close + 1);
        if (!port.empty() && port.front() != ':')
            return false;
    } else {
        const std::size_t colon = authority.find(':');
        const std::string_view host = authority.substr(0, colon);
        if (host.empty() || !std::all_of(host.begin(), host.end(), isHostByte))
            return false;
        port = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
    }
    // The port is what follows its colon, digits or nothing: ":8080" and ":" pass, ":80a" does
    // not; "user@host" has already failed, since '@' is no host byte.
    return port.empty() || std::all_of(port.begin() + 1, port.end(), isDigit);
}

// A target in the absolute form (RFC 9112 §3.2.2), which a server must take
// though only a proxy's client sends it: its authority, and the origin form
// of its path and query ("/" for an empty path).
struct AbsoluteTarget {
    std::string_view authority;
    std::string origin;
};

std::optional<AbsoluteTarget> absoluteTarget(std::string_view target)
{
    const std::size_t schemeEnd = target.find("://");
    if (schemeEnd == std::string_view::npos)
        return std::nullopt;
    const std::string_view scheme = target.substr(0, schemeEnd);
    if (!sameName(scheme, "http") && !sameName(scheme, "https"))
        return std::nullopt;
    const std::string_view rest = target.substr(schemeEnd + 3);
    const std::size_t authorityEnd = rest.find_first_of("/?");
    AbsoluteTarget absolute{rest.substr(0, authorityEnd), std::string()};
    if (!isAuthority(absolute.authority))
        return std::nullopt;
    if (authorityEnd != std::string_view::npos)
        absolute.origin = rest.substr(authorityEnd);
    if (absolute.origin.empty() || absolute.origin.front() == '?')
        absolute.origin.insert(0, "/");
    return absolute;
}

} // namespace

// The first header of that name, or an empty text when there is none, so an absent header and an
// empty one read alike.
std::string RequestHead::value(const std::string& name) const
{
    for (const auto& [key, text] : headers)
        if (sameName(key, name))
            return text;
    return {};
}

std::size_t RequestHead::count(const std::string& name) const
{
    return static_cast<std::size_t>(
        std::count_if(headers.begin(), headers.end(), [&](const auto& header) { return sameName(header.first, name); }));
}

void HeadReader::refuse(int status, std::string text)
{
    state_ = State::Refused;
    refusal_ = {status, std::move(text)};
}

// Returns how many bytes it used, stopping just past the byte that ended or refused the head, so
// body bytes that came in the same read stay with the caller.
std::size_t HeadReader::take(const char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (state_ != State::Reading)
            return i;
        const char c = bytes[i];
        // bytes_ counts the whole head across calls, and line_ the line so far, its CR kept until
        // the LF comes.
        ++bytes_;
        // The bounds hold the byte they pass, the line end's too.
        if (bytes_ > kMaxBytes || line_.size() + 1 > kMaxLineBytes) {
            refuse(431, "request head too large");
            return i + 1;
        }
        if (c == '\n') {
            // The CR waits at the line's end for its LF; an LF without it is refused, and the CR
            // comes off before the line is read.
            if (line_.empty() || line_.back() != '\r') {
                refuse(400, "a line of the head ends with CR LF");
                return i + 1;
            }
            line_.pop_back();
            endLine();
            line_.clear();
            if (state_ != State::Reading)
                return i + 1;
            continue;
        }
        // Any byte but an LF after a CR makes it a bare CR.
        if (!line_.empty() && line_.back() == '\r') {
            refuse(400, "a bare CR in the head");
            return i + 1;
        }
        if (c == '\0') {
            refuse(400, "a NUL in the head");
            return i + 1;
        }
        line_ += c;
    }
    return count;
}

void HeadReader::endLine()
{
    // A request's first line is always read as the request line, even an empty one, which then
    // fails for lacking its blanks; a Fields reader has no such line.
    if (kind_ == Kind::Request && !sawRequestLine_) {
        sawRequestLine_ = true;
        readRequestLine(line_);
    } else if (line_.empty()) {
        endHead();
    } else if (++fieldLines_ > kMaxHeaderLines) {
        refuse(431, "request head too large");
    } else {
        readField(line_);
    }
}

void HeadReader::readRequestLine(const std::string& line)
{
    // The line needs exactly two blanks: "GET /a?b HTTP/1.1" splits into method, target and
    // version, and any further blank is refused.
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos || line.find(' ', second + 1) != std::string::npos) {
        refuse(400, "a request line is a method, a target and a version, one blank apart");
        return;
    }
    const std::string_view method(line.data(), first);
    const std::string_view target(line.data() + first + 1, second - first - 1);
    const std::string_view version(line.data() + second + 1, line.size() - second - 1);
    if (!isTokenText(method)) {
        refuse(400, "a method is a token");
        return;
    }
    // A path from '/', with its query, or an http or https address with a
    // host. A text's bytes beyond ASCII pass as they are, as a client that
    // leaves them unescaped sends them; no blank or control character does.
    if (target.empty()
        || !std::all_of(target.begin(), target.end(),
                        [](char c) { return static_cast<unsigned char>(c) > 0x20 && c != 0x7f; })) {
        refuse(400, "a target is a path without blanks or control characters");
        return;
    }
    std::string origin;
    // An absolute target becomes its origin form, and its authority is kept for endHead() to set
    // as the Host.
    if (target.front() != '/') {
        auto absolute = absoluteTarget(target);
        if (!absolute) {
            refuse(400, "a target is a path, or an http or https address with a host");
            return;
        }
        authority_ = absolute->authority;
        origin = std::move(absolute->origin);
    }
    // Only 1.1 and 1.0 are read; another well-formed version such as "HTTP/2.0" gets 505, anything
    // else 400.
    if (version == "HTTP/1.1" || version == "HTTP/1.0") {
        head_.http10 = version == "HTTP/1.0";
    } else if (version.size() == 8 && version.starts_with("HTTP/") && std::isdigit(static_cast<unsigned char>(version[5]))
               && version[6] == '.' && std::isdigit(static_cast<unsigned char>(version[7]))) {
        refuse(505, "HTTP version not supported");
        return;
    } else {
        refuse(400, "a request line ends with its HTTP version");
        return;
    }
    head_.method = method;
    // origin is empty only for a target that began with '/', since an absolute one always yields
    // at least "/".
    head_.target = origin.empty() ? std::string(target) : std::move(origin);
}

void HeadReader::readField(const std::string& line)
{
    // A line beginning with a blank (a folded continuation) is refused, not joined to the line
    // above; endLine() has already taken empty lines, so front() has a byte.
    if (isBlank(line.front())) {
        refuse(400, "a header line begins with its name");
        return;
    }
    const std::size_t colon = line.find(':');
    // The name runs to the first colon and must be a token, so a blank before the colon is
    // refused.
    if (colon == std::string::npos || !isTokenText(std::string_view(line.data(), colon))) {
        refuse(400, "a header is a token name and a colon");
        return;
    }
    // Names are kept as sent and headers in their order, repeats included; only the value is
    // trimmed.
    const std::string_view value = trimmed(std::string_view(line).substr(colon + 1));
    if (!std::all_of(value.begin(), value.end(), isValueByte)) {
        refuse(400, "a control character in a header's value");
        return;
    }
    head_.headers.emplace_back(line.substr(0, colon), std::string(value));
}

void HeadReader::endHead()
{
    // Ended is set first so a check below can still turn it to Refused; a Fields head stops here,
    // without the request's checks.
    state_ = State::Ended;
    if (kind_ == Kind::Fields)
        return;
    RequestHead& head = head_;
    // HTTP/1.1 needs exactly one Host; an HTTP/1.0 request skips the check.
    if (!head.http10 && head.count("Host") != 1) {
        refuse(400, "a request names its Host once");
        return;
    }
    if (!authority_.empty()) {
        // An absolute target's authority is the request's host, whatever the Host says.
        const auto host = std::find_if(head.headers.begin(), head.headers.end(),
                                       [](const auto& header) { return sameName(header.first, "Host"); });
        if (host != head.headers.end())
            host->second = authority_;
        else
            head.headers.emplace_back("Host", authority_);
    }
    const std::size_t lengths = head.count("Content-Length");
    const std::size_t codings = head.count("Transfer-Encoding");
    if (lengths > 1 || codings > 1) {
        refuse(400, "a body's length or coding is given once");
        return;
    }
    if (lengths == 1) {
        const std::string length = head.value("Content-Length");
        if (length.empty() || !std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            refuse(400, "a Content-Length is plain digits");
            return;
        }
        // Past what any body may be, a length is simply too large.
        constexpr std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max() / 10 - 10;
        // Read digit by digit: below kHuge, ten times the length plus 9 stays within 64 bits, and
        // once kHuge is reached the length saturates at the maximum. "123" gives 123, and a
        // hundred nines give the maximum, never a wrapped value.
        for (char c : length) {
            head.contentLength = head.contentLength * 10 + static_cast<std::uint64_t>(c - '0');
            if (head.contentLength >= kHuge) {
                head.contentLength = std::numeric_limits<std::uint64_t>::max();
                break;
            }
        }
    }
    if (codings == 1) {
        // Transfer-Encoding beside a Content-Length, or in HTTP/1.0, is refused. The value must be
        // chunked alone, so "gzip, chunked" gets 501.
        if (lengths == 1 || head.http10) {
            refuse(400, "a chunked body has no Content-Length and is HTTP/1.1");
            return;
        }
        if (!sameName(head.value("Transfer-Encoding"), "chunked")) {
            refuse(501, "a body's only transfer coding taken is chunked");
            return;
        }
        head.chunked = true;
    }
    head.expectsContinue = sameName(head.value("Expect"), "100-continue");
    // HTTP/1.0 closes whatever it says; any Connection option equal to close, in any case, closes
    // too, as "keep-alive, Close" does.
    head.closes = head.http10;
    const std::string options = head.value("Connection");
    for (std::string_view rest(options); !rest.empty();) {
        const std::size_t comma = rest.find(',');
        if (sameName(trimmed(rest.substr(0, comma)), "close"))
            head.closes = true;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
}

ChunkedBody::ChunkedBody(std::size_t limit, std::function<bool(std::string_view)> take)
    : limit_(limit)
    , take_(std::move(take))
{
}

void ChunkedBody::refuse(int status, std::string text)
{
    state_ = State::Refused;
    refusal_ = {status, std::move(text)};
}

// taken_ counts every byte of the body against limit_: framing, data and trailer alike.
std::size_t ChunkedBody::take(const char* bytes, std::size_t count)
{
    std::size_t i = 0;
    while (i < count && state_ == State::Reading) {
        if (step_ == Step::Data) {
            // A data run is as much of the chunk as this read holds; if take_ refuses it, the
            // answer is 503 and none of the run counts as used.
            const auto run = static_cast<std::size_t>(std::min<std::uint64_t>(count - i, dataLeft_));
            // Handed on as it comes, never held for what a size line
            // declares: a client that declares much and sends little holds little.
            if (!take_(std::string_view(bytes + i, run))) {
                refuse(503, "the server is busy");
                return i;
            }
            i += run;
            taken_ += run;
            if ((dataLeft_ -= run) == 0)
                step_ = Step::DataCr;
        } else if (step_ == Step::Trailer) {
            // The trailer gets at most one byte past the limit, so going over shows as taken_ >
            // limit_; taken_ never exceeds limit_ before this, so the subtraction cannot wrap.
            const std::size_t used = trailer_.take(bytes + i, std::min(count - i, limit_ - taken_ + 1));
            i += used;
            taken_ += used;
            // The trailer's 431 for a head too large becomes 413, the body's own status for too
            // large; other refusals keep theirs.
            if (trailer_.state() == HeadReader::State::Refused)
                refuse(trailer_.refusal().status == 431 ? 413 : trailer_.refusal().status,
                       trailer_.refusal().status == 431 ? "request too large" : trailer_.refusal().text);
            else if (taken_ > limit_)
                refuse(413, "request too large");
            else if (trailer_.state() == HeadReader::State::Ended)
                state_ = State::Ended;
        } else {
            if (++taken_ > limit_) {
                refuse(413, "request too large");
                return i + 1;
            }
            takeFraming(bytes[i++]);
        }
    }
    return i;
}

void ChunkedBody::takeFraming(char byte)
{
    // A size line is held to a head line's bound, however it goes on.
    if (step_ == Step::Size || step_ == Step::Extension || step_ == Step::SizeEnd) {
        if (++lineBytes_ > HeadReader::kMaxLineBytes) {
            refuse(413, "request too large");
            return;
        }
    }
    switch (step_) {
    case Step::Size:
        if (const int digit = platform::text::hexDigit(byte); digit >= 0) {
            // A size over the limit is refused at the digit that passes it, and the count refuses
            // a seventeenth digit, even a leading zero; "1a" gives 26.
            chunkSize_ = chunkSize_ * 16 + static_cast<std::uint64_t>(digit);
            // Refused from its size, before a byte of the chunk comes.
            if (++sizeDigits_ > 16 || chunkSize_ > limit_)
                refuse(413, "request too large");
        } else if (sizeDigits_ > 0 && byte == ';') {
            step_ = Step::Extension;
        } else if (sizeDigits_ > 0 && byte == '\r') {
            step_ = Step::SizeEnd;
        } else {
            refuse(400, "a chunk's size is hex digits");
        }
        break;
    case Step::Extension:
        if (byte == '\r')
            step_ = Step::SizeEnd;
        else if (!isValueByte(byte))
            refuse(400, "a control character in a chunk extension");
        break;
    case Step::SizeEnd:
        if (byte == '\n')
            endSizeLine();
        else
            refuse(400, "a chunk's size line ends with CR LF");
        break;
    case Step::DataCr:
        if (byte == '\r')
            step_ = Step::DataLf;
        else
            refuse(400, "a chunk's data ends with CR LF");
        break;
    case Step::DataLf:
        if (byte == '\n') {
            step_ = Step::Size;
            chunkSize_ = 0;
            sizeDigits_ = 0;
            lineBytes_ = 0;
        } else {
            refuse(400, "a chunk's data ends with CR LF");
        }
        break;
    case Step::Data:
    case Step::Trailer:
        break;
    }
}

void ChunkedBody::endSizeLine()
{
    lineBytes_ = 0;
    // A zero size is the last chunk, and the trailer comes next. Otherwise, with a limit of 100
    // and 10 bytes taken, a chunk of 0x5a (90) is refused, since 10 + 90 + 2 = 102.
    if (chunkSize_ == 0) {
        step_ = Step::Trailer;
    } else if (taken_ + chunkSize_ + 2 > limit_) {
        // The chunk and its line end would pass the limit: refused before it is read.
        refuse(413, "request too large");
    } else {
        step_ = Step::Data;
        dataLeft_ = chunkSize_;
    }
}

} // namespace devserver
