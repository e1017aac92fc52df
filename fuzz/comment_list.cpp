// A comment list reply ("Data" of comments, by the content server's keys) and
// the user's comment list (the account server's keys, from the parsed "Data"
// inside "Data"), read as the comment screens read them. Every element of the
// list gives one comment, and a comment's fields are texts a row can show.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "news/ComListBO.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const auto comments = ComListBO::getComListData(reply);
    const auto parsed = platform::json::parse(reply);
    const auto& list = parsed ? platform::json::member(*parsed, "Data") : platform::json::member(nullptr, "Data");
    FUZZ_CHECK(comments.size() == (list.is_array() ? list.size() : 0));
    for (const auto& comment : comments)
        (void)ComListBO::dayOf(comment->ComPostDate);

    const auto& mine = platform::json::member(list, "Data");
    const auto myComments = ComListBO::getMyComListData(mine);
    FUZZ_CHECK(myComments.size() == (mine.is_array() ? mine.size() : 0));
    return 0;
}
