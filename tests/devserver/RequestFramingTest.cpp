/*
 * Tests the request framing readers against fixed byte strings: HeadReader for the head and its
 * target, ChunkedBody for a chunked body, and MultipartForm for a form body. Head and chunk cases
 * are each fed twice, whole and a byte at a time, and must end in the same state with the same
 * count of bytes taken, so a refusal lands on one byte however the input is split. A refusal
 * carries an HTTP status and a text, and the text is printed on failure. The multipart reader
 * takes a whole body at once and returns either its parts or a refusal.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "devserver/MultipartForm.h"
#include "devserver/RequestFraming.h"

using devserver::ChunkedBody;
using devserver::FormPart;
using devserver::HeadReader;
using devserver::MultipartForm;

namespace {

// Feeds `bytes` whole, or a byte at a time: the reading is the same.
std::size_t feed(HeadReader& reader, const std::string& bytes, bool byByte)
{
    // Fed whole, one take sees every byte, and its return is how many it used, leaving what
    // follows the head untaken.
    if (!byByte)
        return reader.take(bytes.data(), bytes.size());
    std::size_t taken = 0;
    // Fed byte by byte, feeding stops once the reader leaves Reading, so taken counts the byte
    // that ended or refused the head and nothing after it.
    while (taken < bytes.size() && reader.state() == HeadReader::State::Reading)
        taken += reader.take(&bytes[taken], 1);
    return taken;
}

// A head is read one way: what RFC 9112 allows is taken, anything else is
// refused with its status, at the byte that shows it, before anything after
// it is read.
TEST(RequestFramingTest, AHeadIsReadStrictlyAndRefusedAtTheByteThatShowsItsFault)
{
    // Two valid starts: get ends after its Host line and needs only the empty line, while post is
    // extended with body headers.
    const std::string get = "GET /a?b=1 HTTP/1.1\r\nHost: a\r\n";
    const std::string post = "POST /a HTTP/1.1\r\nHost: a\r\n";
    // With its Host, one header line too many.
    std::string manyLines;
    // kMaxHeaderLines lines of X: 1 after get's Host make one line over the bound; the case
    // expects refusal once the last of them ends, before the closing empty line.
    for (std::size_t i = 0; i < HeadReader::kMaxHeaderLines; ++i)
        manyLines += "X: 1\r\n";
    // Wraps a target in an otherwise valid HTTP/1.1 request line, so the line's size is where a
    // target's refusal lands.
    auto line = [](const std::string& target) { return "GET " + target + " HTTP/1.1\r\n"; };
    struct Case {
        const char* name;
        std::string bytes;
        int status; // 0: taken
        // For example, "a head and a body" expects get.size() + 2: the empty line is taken and the
        // four body bytes are left to the caller. In "a bare CR inside a line" the CR is the fifth
        // byte of "X: a\rb", but the sixth, b, is what shows the fault, so six bytes past get are
        // taken. A bad request line such as "two blanks" is refused at its end, 17 bytes in.
        std::size_t at; // bytes taken when it ended or was refused (0: all but what follows the head)
    };
    const Case cases[] = {
        {"a head and a body", get + "\r\nbody", 0, get.size() + 2},
        {"a declared length", post + "Content-Length: 5\r\n\r\n", 0, 0},
        {"chunks", post + "Transfer-Encoding: chunked\r\n\r\n", 0, 0},
        {"HTTP/1.0 without a Host", "GET / HTTP/1.0\r\n\r\n", 0, 0},
        {"a line of a bare line feed", get + "X: a\n\r\n", 400, get.size() + 5},
        {"a bare CR inside a line", get + "X: a\rb\r\n\r\n", 400, get.size() + 6},
        {"a NUL in a value", get + std::string("X: a\0b\r\n\r\n", 10), 400, get.size() + 5},
        {"an empty line before the request line", "\r\n" + get + "\r\n", 400, 2},
        {"a folded line", get + "X: a\r\n b\r\n\r\n", 400, get.size() + 10},
        {"a blank before a header's colon", get + "X : a\r\n\r\n", 400, get.size() + 7},
        {"a control character in a value", get + "X: a\x01\r\n\r\n", 400, get.size() + 7},
        {"two blanks in the request line", "GET  / HTTP/1.1\r\nHost: a\r\n\r\n", 400, 17},
        {"an absolute target", line("http://a/") + "Host: a\r\n\r\n", 0, 0},
        {"an absolute target without a Host", line("http://a/") + "\r\n", 400, 0},
        {"an absolute target of another scheme", line("ftp://a/") + "Host: a\r\n\r\n", 400, line("ftp://a/").size()},
        {"an absolute target without its slashes", line("http:a/") + "Host: a\r\n\r\n", 400, line("http:a/").size()},
        {"an absolute target without a host", line("http:///a") + "Host: a\r\n\r\n", 400, line("http:///a").size()},
        {"an absolute target of a port alone", line("http://:80/") + "Host: a\r\n\r\n", 400, line("http://:80/").size()},
        {"an absolute target with user information", line("http://u@a/") + "Host: a\r\n\r\n", 400,
         line("http://u@a/").size()},
        {"an absolute target with a port of letters", line("http://a:8o/") + "Host: a\r\n\r\n", 400,
         line("http://a:8o/").size()},
        {"an absolute target with an unclosed bracket", line("http://[::1/") + "Host: a\r\n\r\n", 400,
         line("http://[::1/").size()},
        {"an asterisk", "OPTIONS * HTTP/1.1\r\nHost: a\r\n\r\n", 400, 20},
        {"an authority alone", line("a:80") + "Host: a\r\n\r\n", 400, line("a:80").size()},
        {"another HTTP version", "GET / HTTP/2.0\r\nHost: a\r\n\r\n", 505, 16},
        {"no version", "GET /\r\nHost: a\r\n\r\n", 400, 7},
        {"no Host", "GET / HTTP/1.1\r\n\r\n", 400, 0},
        {"two Hosts", get + "Host: b\r\n\r\n", 400, 0},
        {"a length with a sign", post + "Content-Length: +5\r\n\r\n", 400, 0},
        {"a length with letters", post + "Content-Length: 5abc\r\n\r\n", 400, 0},
        {"a list of lengths", post + "Content-Length: 5, 40\r\n\r\n", 400, 0},
        {"two lengths", post + "Content-Length: 5\r\nContent-Length: 5\r\n\r\n", 400, 0},
        {"a length beside chunks", post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n", 400, 0},
        {"chunks after identity", post + "Transfer-Encoding: identity, chunked\r\n\r\n", 501, 0},
        {"chunks in HTTP/1.0", "POST / HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n", 400, 0},
        {"a line one byte too long", get + std::string(HeadReader::kMaxLineBytes + 1, 'a'), 431,
         get.size() + HeadReader::kMaxLineBytes + 1},
        {"one header line too many", get + manyLines + "\r\n", 431, get.size() + manyLines.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both ways of feeding must agree on state, status and count.
        for (bool byByte : {false, true}) {
            HeadReader reader;
            const std::size_t taken = feed(reader, c.bytes, byByte);
            if (c.status == 0) {
                // On an unexpected refusal, its text says why.
                ASSERT_EQ(reader.state(), HeadReader::State::Ended) << reader.refusal().text;
            } else {
                ASSERT_EQ(reader.state(), HeadReader::State::Refused);
                EXPECT_EQ(reader.refusal().status, c.status) << reader.refusal().text;
            }
            EXPECT_EQ(taken, c.at ? c.at : c.bytes.size());
        }
    }

    // One head is checked field by field: header names match in any case, a value loses its
    // surrounding blanks, a Connection list holding Close in any case sets closes, Expect:
    // 100-Continue sets expectsContinue, and the target keeps its percent-encoding.
    HeadReader reader;
    const std::string head = "PUT /p%20q?x=1 HTTP/1.1\r\nhost:  a \r\ncontent-length: 12\r\nConnection: keep-alive, Close\r\n"
                             "Expect: 100-Continue\r\n\r\n";
    // Nothing follows the head, so all of it is taken.
    ASSERT_EQ(reader.take(head.data(), head.size()), head.size());
    ASSERT_EQ(reader.state(), HeadReader::State::Ended);
    const auto& read = reader.head();
    EXPECT_EQ(read.method, "PUT");
    EXPECT_EQ(read.target, "/p%20q?x=1");
    EXPECT_EQ(read.value("Host"), "a");
    EXPECT_EQ(read.contentLength, 12u);
    EXPECT_TRUE(read.closes);
    EXPECT_TRUE(read.expectsContinue);
}

// A target in the absolute form is read as the rest of the server reads any:
// its path and query in the origin form, its authority the request's Host,
// whatever the Host header said.
TEST(RequestFramingTest, AnAbsoluteTargetIsReadAsItsPathWithItsAuthorityAsTheHost)
{
    // Each case gives the whole head, the target expected and the Host expected.
    struct Case {
        std::string head;
        const char* target;
        const char* host;
    };
    const Case cases[] = {
        {"GET http://a/p?q=1 HTTP/1.1\r\nHost: b\r\n\r\n", "/p?q=1", "a"},
        {"GET HTTP://127.0.0.1:8080 HTTP/1.1\r\nHost: b\r\n\r\n", "/", "127.0.0.1:8080"},
        {"GET http://a?q=1 HTTP/1.1\r\nHost: b\r\n\r\n", "/?q=1", "a"},
        {"GET https://[::1]:9/x%20y HTTP/1.1\r\nHost: b\r\n\r\n", "/x%20y", "[::1]:9"},
        {"GET http://a.b-c:/p/http://d HTTP/1.1\r\nHost: b\r\n\r\n", "/p/http://d", "a.b-c:"},
        {"GET http://a/p HTTP/1.0\r\n\r\n", "/p", "a"},
        {"GET /p HTTP/1.1\r\nHost: b\r\n\r\n", "/p", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        HeadReader reader;
        reader.take(c.head.data(), c.head.size());
        ASSERT_EQ(reader.state(), HeadReader::State::Ended) << reader.refusal().text;
        EXPECT_EQ(reader.head().target, c.target);
        // There is exactly one Host after reading, so the authority replaces the header rather
        // than adding a second one.
        EXPECT_EQ(reader.head().count("Host"), 1u);
        EXPECT_EQ(reader.head().value("Host"), c.host);
    }
}

// A chunked body is decoded one way, held to its limit framing and all, and
// a chunk is refused from its size line, before its data.
TEST(RequestFramingTest, AChunkedBodyIsDecodedStrictlyAndRefusedAsSoonAsItsSizeIsKnownToPassTheLimit)
{
    // The limit is small next to declared sizes: hex 65, which is 101, passes it at once, while
    // 5a, which is 90, does not.
    constexpr std::size_t kLimit = 100;
    std::string tinyChunks;
    // Twenty one-byte chunks of six bytes each; only sixteen of them pass their data on before the
    // limit is reached.
    for (int i = 0; i < 20; ++i)
        tinyChunks += "1\r\nx\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        ChunkedBody::State state;
        int status;
        std::size_t taken;
        // data is what the sink must have received; limit is raised to 1 << 20 where a case tests
        // a bound other than the body's.
        std::string data = "";
        std::size_t limit = kLimit;
    };
    const Case cases[] = {
        {"chunks that end", "5\r\nhello\r\n5;ext=1\r\nworld\r\n0\r\n\r\n", ChunkedBody::State::Ended, 0, 31, "helloworld"},
        {"a trailer", "5\r\nhello\r\n0\r\nX-Sum: 1\r\n\r\n", ChunkedBody::State::Ended, 0, 25, "hello"},
        {"upper-case hex", "A\r\n0123456789\r\n0\r\n\r\n", ChunkedBody::State::Ended, 0, 20, "0123456789"},
        {"a size with a hex prefix", "0x2800001\r\n", ChunkedBody::State::Refused, 400, 2},
        {"a size with a sign", "+5\r\nhello\r\n", ChunkedBody::State::Refused, 400, 1},
        {"a blank after the size", "5 \r\nhello\r\n", ChunkedBody::State::Refused, 400, 2},
        {"a bare line feed after the size", "5\nhello\r\n", ChunkedBody::State::Refused, 400, 2},
        {"data longer than its size", "2\r\nabc\r\n", ChunkedBody::State::Refused, 400, 6, "ab"},
        // Not a last chunk, which is "0": a size line is one hex digit or more.
        {"an empty size line after a chunk", "5\r\nhello\r\n\r\n\r\n", ChunkedBody::State::Refused, 400, 11, "hello"},
        {"a folded trailer", "0\r\nX: 1\r\n 2\r\n\r\n", ChunkedBody::State::Refused, 400, 13},
        {"a chunk declared over the limit", "65\r\n", ChunkedBody::State::Refused, 413, 2},
        {"a chunk over the limit with the one before", "10\r\n" + std::string(16, 'x') + "\r\n50\r\n",
         ChunkedBody::State::Refused, 413, 26, std::string(16, 'x')},
        {"a chunk that ends at the limit", "5a\r\n", ChunkedBody::State::Reading, 0, 4},
        // The seventeenth chunk's size line is 99 bytes in; with its data and line end, 102.
        {"tiny chunks whose framing passes the limit", tinyChunks, ChunkedBody::State::Refused, 413, 99,
         std::string(16, 'x')},
        {"a size line that never ends", "1;" + std::string(HeadReader::kMaxLineBytes, 'e'), ChunkedBody::State::Refused,
         413, HeadReader::kMaxLineBytes + 1, "", 1 << 20},
        {"seventeen digits of size", "00000000000000001\r\n", ChunkedBody::State::Refused, 413, 17, "", 1 << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool byByte : {false, true}) {
            std::string data;
            // The sink gets decoded data only, never size lines or line ends, and returning true
            // accepts it.
            ChunkedBody body(c.limit, [&](std::string_view bytes) {
                data += bytes;
                return true;
            });
            std::size_t taken = 0;
            if (byByte) {
                while (taken < c.bytes.size() && body.state() == ChunkedBody::State::Reading)
                    taken += body.take(&c.bytes[taken], 1);
            } else {
                taken = body.take(c.bytes.data(), c.bytes.size());
            }
            EXPECT_EQ(body.state(), c.state) << (byByte ? "byte by byte" : "whole");
            EXPECT_EQ(body.refusal().status, c.status) << body.refusal().text;
            // taken() is the reader's own count and must match whether the bytes came in one take
            // or many; "65\r\n" stops at 2, its second digit, before the line end.
            EXPECT_EQ(body.taken(), c.taken);
            EXPECT_EQ(data, c.data);
        }
    }

    // The data is handed on as it comes, never held for what a size line
    // declares; data that cannot be held is refused, 503.
    std::string data;
    // This sink holds at most 7 bytes and refuses any piece that would pass that.
    ChunkedBody body(kLimit, [&](std::string_view bytes) {
        if (data.size() + bytes.size() > 7)
            return false;
        data += bytes;
        return true;
    });
    // 50 declares 80 bytes, far more than the sink holds, yet the reader stays Reading: a declared
    // size alone is not refused here, only data the sink will not take.
    const std::string declared = "5\r\nhello\r\n50\r\n";
    body.take(declared.data(), declared.size());
    EXPECT_EQ(body.state(), ChunkedBody::State::Reading);
    EXPECT_EQ(data, "hello");
    const std::string more = "ab";
    body.take(more.data(), more.size());
    EXPECT_EQ(data, "helloab");
    // c would make 8 held bytes, so the sink returns false, the body is refused with 503, and c is
    // not kept.
    body.take("c", 1);
    EXPECT_EQ(body.state(), ChunkedBody::State::Refused);
    EXPECT_EQ(body.refusal().status, 503);
    EXPECT_EQ(data, "helloab");
}

// A multipart form is read in order, its parts between their boundaries;
// its part heads are held to a head's bounds and its parts and names to
// theirs, and anything malformed is refused.
TEST(RequestFramingTest, AMultipartFormIsReadStrictlyWithinItsBounds)
{
    // A boundary is taken only from multipart/form-data, matched in any case and unquoted; another
    // subtype or a 71-byte boundary gives an empty string.
    EXPECT_EQ(MultipartForm::boundaryOf("multipart/form-data; boundary=b1"), "b1");
    EXPECT_EQ(MultipartForm::boundaryOf("Multipart/Form-Data; charset=utf-8; boundary=\"a b\""), "a b");
    EXPECT_EQ(MultipartForm::boundaryOf("multipart/mixed; boundary=b1"), "");
    EXPECT_EQ(MultipartForm::boundaryOf("multipart/form-data; boundary=" + std::string(71, 'b')), "");

    // Builds one part: the delimiter --b, its head lines, the empty line, its content, and the
    // CRLF that comes before the next delimiter.
    auto part = [](const std::string& head, const std::string& content) {
        return "--b\r\n" + head + "\r\n\r\n" + content + "\r\n";
    };
    // These contents hold dash-dashes, a line starting --c and PK--b, neither a full delimiter of
    // b, so neither ends its part.
    const std::string field = part("Content-Disposition: form-data; name=\"Subject\"", "a\r\n--c");
    const std::string file =
        part("Content-Disposition: form-data; name=\"ZipFile\"; filename=\"tip.zip\"\r\nContent-Type: application/zip",
             "PK--b");
    std::string manyLines;
    // kMaxHeaderLines + 1 extra lines after the Content-Disposition line push a part head past a
    // head's bound, and it is refused with 413.
    for (std::size_t i = 0; i <= HeadReader::kMaxHeaderLines; ++i)
        manyLines += "\r\nX: 1";
    struct Case {
        const char* name;
        std::string body;
        int status; // 0: taken
        std::size_t parts = 0;
    };
    const Case cases[] = {
        {"a field and a file", field + file + "--b--\r\n", 0, 2},
        {"an epilogue after the end", field + "--b--\r\nanything", 0, 1},
        {"a preamble", "hello\r\n" + field + "--b--\r\n", 400},
        {"no closing boundary", field, 400},
        {"a part without a name", part("Content-Disposition: form-data", "x") + "--b--", 400},
        {"a part that is no form-data", part("Content-Disposition: attachment; name=\"a\"", "x") + "--b--", 400},
        {"a part head without its empty line", "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n", 400},
        {"junk after a boundary", field + "--bx\r\n", 400},
        {"a part head of too many lines",
         part("Content-Disposition: form-data; name=\"a\"" + manyLines, "x") + "--b--", 413},
        {"three parts, one more than taken", field + field + field + "--b--", 413},
        {"a name one byte too long", part("Content-Disposition: form-data; name=\"123456789\"", "x") + "--b--", 413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // {2, 8} bounds the number of parts and a name's bytes, as the cases show: a third part is
        // refused, and so is a nine-byte name.
        const auto read = MultipartForm::read(c.body, "b", {2, 8});
        if (c.status == 0) {
            // A success holds the parts; otherwise the Refusal's text explains the failure.
            ASSERT_TRUE(std::holds_alternative<std::vector<FormPart>>(read)) << std::get<devserver::Refusal>(read).text;
            EXPECT_EQ(std::get<std::vector<FormPart>>(read).size(), c.parts);
        } else {
            ASSERT_TRUE(std::holds_alternative<devserver::Refusal>(read));
            EXPECT_EQ(std::get<devserver::Refusal>(read).status, c.status);
        }
    }
    // The parts are views of the body, which outlives them.
    const std::string body = field + file + "--b--";
    // The CRLF before each --b is framing, so each part's content comes back exact, dash-dashes
    // included.
    const auto parts = std::get<std::vector<FormPart>>(MultipartForm::read(body, "b", {2, 8}));
    EXPECT_EQ(parts[0].name, "Subject");
    EXPECT_EQ(parts[0].content, "a\r\n--c");
    EXPECT_FALSE(parts[0].isFile);
    EXPECT_EQ(parts[1].fileName, "tip.zip");
    EXPECT_EQ(parts[1].contentType, "application/zip");
    EXPECT_EQ(parts[1].content, "PK--b");
    EXPECT_TRUE(parts[1].isFile);
}

} // namespace
