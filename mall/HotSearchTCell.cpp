#include "mall/HotSearchTCell.h"

#include <algorithm>

#include "mall/HotSearchCCell.h"
#include "mall/MallLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Device.h"

namespace {

constexpr double kHotSearchRowHeight = 120;
// The grid's words: three a row, each 30 high, rows 5 apart, below a margin of 10.
constexpr std::size_t kWordsARow = 3;
constexpr double kWordHeight = 30;
constexpr double kLineSpacing = 5;
constexpr double kTopInset = 10;

const platform::Color kHotSearchGridBackground = platform::Color::rgb255(241, 241, 241);

// The layout: the grid over the whole row.
platform::LayoutBundle::Objects buildHotSearchRowLayout()
{
    const double width = platform::Device::screenSize().width;
    auto cell = std::make_shared<HotSearchTCell>(platform::TableViewCellStyle::Default, HotSearchTCell::kLayoutName);
    cell->setFrame({0, 0, width, kHotSearchRowHeight});
    cell->collectionView = std::make_shared<platform::CollectionView>(
        platform::Rect{0, 0, width, kHotSearchRowHeight}, std::make_shared<platform::CollectionViewFlowLayout>());
    cell->contentView()->addSubview(cell->collectionView);
    return {cell};
}

} // namespace

// The row is 120 high as long as three rows of words fill it. A fourth row
// (ten words put it from 115 to 145) would be cut at 120: its words would show
// in part, and a tap on their hidden part would go nowhere, unless the reader
// first dragged the grid, which scrolls inside a list that scrolls too and
// gives no sign that more lies below. So the row grows to show every word
// whole, rather than stay 120 high with a grid that scrolls.
double HotSearchTCell::heightFor(std::size_t words)
{
    const std::size_t rows = (words + kWordsARow - 1) / kWordsARow;
    if (rows == 0)
        return kHotSearchRowHeight;
    // The last row keeps the margin above the first below it too.
    const double grid = kTopInset + double(rows) * kWordHeight + double(rows - 1) * kLineSpacing + kTopInset;
    return std::max(kHotSearchRowHeight, grid);
}

std::shared_ptr<HotSearchTCell> HotSearchTCell::loadFromLayout()
{
    auto cell = MallLayout::load<HotSearchTCell>(kLayoutName, buildHotSearchRowLayout);
    return cell ? cell : std::make_shared<HotSearchTCell>(platform::TableViewCellStyle::Default, kLayoutName);
}

void HotSearchTCell::awakeFromNib()
{
    platform::TableViewCell::awakeFromNib();
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    if (!collectionView)
        return;
    collectionView->setBackgroundColor(kHotSearchGridBackground);
    auto self = std::static_pointer_cast<HotSearchTCell>(shared_from_this());
    collectionView->setDataSource(std::static_pointer_cast<platform::CollectionViewDataSource>(self));
    collectionView->setDelegate(std::static_pointer_cast<platform::CollectionViewDelegate>(self));
    collectionView->registerCellFactory(HotSearchCCell::kLayoutName, [] { return HotSearchCCell::loadFromLayout(); });
}

void HotSearchTCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (collectionView)
        collectionView->setFrame({0, 0, bounds().width, bounds().height});
}

void HotSearchTCell::setModel(std::shared_ptr<HotSearchTModel> model)
{
    model_ = std::move(model);
    if (!model_)
        return;
    dataSourceArray = model_->dataArray();
    if (collectionView)
        collectionView->reloadData();
}

int HotSearchTCell::numberOfItemsInSection(platform::CollectionView&, int)
{
    return static_cast<int>(dataSourceArray.size());
}

std::shared_ptr<platform::CollectionViewCell> HotSearchTCell::cellForItemAtIndexPath(platform::CollectionView& collection,
                                                                                      const platform::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<HotSearchCCell>(collection.dequeueReusableCell(HotSearchCCell::kLayoutName, indexPath));
    if (!cell)
        cell = HotSearchCCell::loadFromLayout();
    const auto item = static_cast<std::size_t>(indexPath.row);
    cell->displayButton->setTitle(item < dataSourceArray.size() ? dataSourceArray[item] : "");
    cell->setBackgroundColor(platform::Color::white());
    return cell;
}

platform::Size HotSearchTCell::sizeForItemAtIndexPath(platform::CollectionView&, platform::CollectionViewFlowLayout&,
                                                      const platform::IndexPath&)
{
    return {(platform::Device::screenSize().width - 56) / 3, kWordHeight};
}

platform::EdgeInsets HotSearchTCell::insetForSectionAtIndex(platform::CollectionView&, platform::CollectionViewFlowLayout&, int)
{
    return {kTopInset, 20, 0, 20};
}

double HotSearchTCell::minimumLineSpacingForSectionAtIndex(platform::CollectionView&, platform::CollectionViewFlowLayout&, int)
{
    return kLineSpacing;
}

double HotSearchTCell::minimumInteritemSpacingForSectionAtIndex(platform::CollectionView&,
                                                                platform::CollectionViewFlowLayout&, int)
{
    return 8;
}

void HotSearchTCell::didSelectItemAtIndexPath(platform::CollectionView&, const platform::IndexPath& indexPath)
{
    const auto item = static_cast<std::size_t>(indexPath.row);
    if (item >= dataSourceArray.size())
        return;
    if (auto delegate = delegate_.lock())
        delegate->handleHotSearchCCellAction(dataSourceArray[item]);
}
