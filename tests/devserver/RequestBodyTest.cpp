#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/ByteBudget.h"
#include "devserver/RequestBody.h"

using devserver::ByteBudget;
using devserver::RequestBody;

namespace {

constexpr std::size_t kInMemory = RequestBody::kInMemoryBytes;

// Bytes that differ from place to place, so that a piece lost, doubled or
// moved shows.
std::string patterned(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// A body reads back as it came, however it came in pieces: a small one from
// memory, a larger one from its file, which alone counts against the disk's
// budget, as written; memory never holds more of it than its part; and what
// it counted goes back when its last copy goes, not before.
TEST(RequestBodyTest, ABodyReadsBackAsItCameAndHoldsMemoryOnlyForItsSmallPart)
{
    struct Case {
        const char* name;
        std::size_t size;
        std::size_t piece;
    };
    const Case cases[] = {
        {"a small body at once", 1000, 1000},
        {"a body of exactly the memory's part", kInMemory, 4096},
        {"one byte past the memory's part", kInMemory + 1, 64 * 1024},
        {"a large body in reads of the door's size", 3 * 1024 * 1024 + 17, 64 * 1024},
        {"a large body in pieces larger than the memory's part", 2 * 1024 * 1024 + 5, kInMemory + 3},
        {"a large body in pieces of 7 bytes", 300 * 1024 + 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto disk = std::make_shared<ByteBudget>(16 * 1024 * 1024);
        const std::string sent = patterned(c.size);
        std::optional<RequestBody> copy;
        {
            RequestBody body(disk);
            for (std::size_t at = 0; at < sent.size(); at += c.piece) {
                ASSERT_EQ(body.append(std::string_view(sent).substr(at, c.piece)), RequestBody::Taken::Yes);
                ASSERT_LE(body.memoryBytes(), kInMemory + 256) << "at " << at;
                ASSERT_EQ(disk->used(), body.diskBytes());
            }
            ASSERT_TRUE(body.seal());
            EXPECT_EQ(body.size(), sent.size());
            EXPECT_EQ(body.diskBytes(), c.size > kInMemory ? c.size : 0u);
            EXPECT_EQ(disk->used(), body.diskBytes());
            copy = body;
        }
        // The copy holds the bytes after the body it was made from has gone.
        EXPECT_TRUE(copy->bytes() == sent);
        EXPECT_EQ(disk->used(), copy->diskBytes());
        copy.reset();
        EXPECT_EQ(disk->used(), 0u);
    }
}

// A body the disk's budget cannot hold is refused as its bytes come, the
// bytes before it counted and given back with it; one that gets no file
// fails, and a body within memory's part never needs one.
TEST(RequestBodyTest, ABodyPastTheDiskBudgetOrWithoutAFileIsRefused)
{
    const std::string piece(64 * 1024, 'p');
    {
        const auto disk = std::make_shared<ByteBudget>(1024 * 1024);
        RequestBody body(disk);
        RequestBody::Taken taken = RequestBody::Taken::Yes;
        std::size_t sent = 0;
        while (taken == RequestBody::Taken::Yes && sent < 4 * 1024 * 1024) {
            taken = body.append(piece);
            sent += piece.size();
        }
        EXPECT_EQ(taken, RequestBody::Taken::Full);
        EXPECT_LE(disk->used(), 1024u * 1024);
        EXPECT_GT(sent, 1024u * 1024);
        // Another body has what is left, no more.
        RequestBody other(disk);
        EXPECT_EQ(other.append(std::string(200 * 1024, 'o')), RequestBody::Taken::Full);
    }

    const char* before = std::getenv("TMPDIR");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    const std::filesystem::path missing = std::filesystem::temp_directory_path() / "quelmora-no-such-folder";
    ::setenv("TMPDIR", missing.c_str(), 1);
    const auto disk = std::make_shared<ByteBudget>(16 * 1024 * 1024);
    RequestBody small(disk);
    EXPECT_EQ(small.append(std::string(1000, 's')), RequestBody::Taken::Yes);
    EXPECT_TRUE(small.seal());
    RequestBody large(disk);
    EXPECT_EQ(large.append(std::string(kInMemory + 1, 'l')), RequestBody::Taken::Failed);
    if (saved)
        ::setenv("TMPDIR", saved->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(disk->used(), 0u);
}

} // namespace
