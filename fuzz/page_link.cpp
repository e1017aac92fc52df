// A link a reader taps inside a server page, as the web screens read it: its
// kind, the values a command carries, and an article link of the page server.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/NewsListVO.h"
#include "fuzz/FuzzCheck.h"
#include "news/ArticleReadLink.h"
#include "news/PageLinkCommand.h"

using Kind = PageLinkCommand::Kind;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string link(reinterpret_cast<const char*>(data), size);
    const Kind kind = PageLinkCommand::match(
        link, {Kind::CommentList, Kind::VoteCheck, Kind::LoginCheck, Kind::CheckLogin, Kind::ArticleRead,
               Kind::FullScreen, Kind::Close, Kind::Map, Kind::CallTelephone, Kind::SnapUp, Kind::MoreComments,
               Kind::GoodsDetail, Kind::MerchantIntroduce, Kind::MerchantImages, Kind::ShopPage,
               Kind::JumpToIntegralIndex});
    FUZZ_CHECK(kind == Kind::Other || PageLinkCommand::is(kind, link));
    (void)PageLinkCommand::isTokenCheck(link);
    (void)PageLinkCommand::mapPlace(link);
    // A number holds only what can be dialled.
    for (const auto& number : PageLinkCommand::telephoneNumbers(link))
        FUZZ_CHECK(!number.empty() && number.find_first_not_of("0123456789+-") == std::string::npos);
    if (auto goods = PageLinkCommand::snapUpGoodsId(link))
        FUZZ_CHECK(!goods->empty());
    // Only shops and goods have reviews.
    if (auto target = PageLinkCommand::moreComments(link))
        FUZZ_CHECK(!target->objectId.empty() && (target->typeValue == "1" || target->typeValue == "2"));
    if (auto goods = PageLinkCommand::goodsDetail(link))
        FUZZ_CHECK(!goods->goodsId.empty());
    if (auto shop = PageLinkCommand::shopPage(link))
        FUZZ_CHECK(!shop->shopId.empty());
    (void)PageLinkCommand::mallPage(link);
    if (ArticleReadLink::matches(link)) {
        const auto article = ArticleReadLink::read(link);
        FUZZ_CHECK(article != nullptr);
    }
    return 0;
}
