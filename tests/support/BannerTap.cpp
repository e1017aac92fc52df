/*
 * Builds a banner picture view, tagged for the given index and carrying a tap recogniser, together
 * with the banner lists that ScrollModel parses from a fixed JSON array of two items.
 */
#include "tests/support/BannerTap.h"

#include "core/ScrollViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

BannerTap::BannerTap(int index)
    : picture(std::make_shared<platform::View>()),
      tap(std::make_shared<platform::TapGestureRecognizer>()),
      lists(ScrollModel(nlohmann::json::parse(R"([
          {"Image": "a.png", "Title": "甲", "Url": "http://shop/goods/1", "IsCollect": 0, "TypeIndex": 11},
          {"Image": "b.png", "Title": "乙", "Url": "http://shop/goods/2", "IsCollect": 1, "TypeIndex": 12}
      ])")).dataSourceArray)
{
    picture->setTag(ScrollViewCell::kFirstPictureTag + index);
    picture->addGestureRecognizer(tap);
}
