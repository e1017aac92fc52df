#pragma once

#include <filesystem>
#include <memory>

#include "devserver/SampleComments.h"
#include "devserver/SampleOrders.h"

namespace devserver {

class DevServer;
class Door;

// The mall's server pages and reviews, from the sample folder's "mall/" files
// (see devserver/data/README.md): the goods pages at "ui/Mall/Goods.html?Id="
// and at "ui/Merchant/DetailRead/" with the goods id, the shop pages at
// "ui/Merchant/DetailRead/" with the shop id, each shop's introduction and
// photo wall, the reviews "Merchant/QueryComments" page by page, and new
// reviews "Merchant/Comment/create" from a signed-in reader, signed with the
// session's reader, kept in memory while the server runs and listed first; a
// goods review names the reader's order it reviews, which `reviewed` claims:
// it is taken only for one of the reader's used orders of those goods, once.
// A review needs a text and a shop or goods that exist; a review made now is
// dated by the clock and joins its reader's "我的评论" (`ownComment`).
class SampleMallRoutes {
public:
    // Registers the handlers on `server`, which must outlive them.
    static void install(DevServer& server, const std::filesystem::path& folder,
                        std::shared_ptr<Door> door, SampleOrders::ReviewClaim reviewed,
                        SampleComments::OwnComment ownComment);
};

} // namespace devserver
