/*
 * Shows a subject page as a collection view with three sections: the cover, the introduction text
 * and a paged list of goods with separators between them. A PagedList with this controller as its
 * delegate drives the loading. pageRequest builds the request for a page from sid and the
 * newspaper group, and readPage turns the reply into goods. The first page also rebuilds the cover
 * and introduction models from Data.Subject. Item sizes come from the screen width: the cover is
 * 16:9, the introduction height is measured by adaptionHeightWithFont, and goods use
 * RecommendCCell's size. A tap on a goods item pushes its goods page.
 */
#include "mall/DuzedudaZozaFeaturesDetailViewController.h"

#include <algorithm>

#include "core/MallRequest.h"
#include "core/NSString_CreateNewString.h"
#include "mall/DuzedudaZozaCViewController.h"
#include "mall/DuzedudaZozaFeaturesDetailIntroductionCCell.h"
#include "mall/DuzedudaZozaFeaturesDetailSingleImageCCell.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "mall/MallGoodsPage.h"
#include "mall/MallRecords.h"
#include "mall/RecommendCCell.h"
#include "mall/SeparatorCCell.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

// The highest the measured introduction text may be, in points, before padding.
constexpr double kIntroductionBoxHeight = 1000;
// Added to the capped measured height to give the cell's height.
constexpr double kIntroductionPadding = 30;
constexpr double kIntroductionLineSpacing = 5;

// All widths on this page derive from the screen width, not from the collection view.
double subjectScreenWidth()
{
    return platform::Device::screenSize().width;
}

} // namespace

// The collection view with a flow layout becomes the controller's view, which collectionView()
// relies on when it casts the view back.
void DuzedudaZozaFeaturesDetailViewController::loadView()
{
    auto collection = std::make_shared<platform::CollectionView>(platform::Device::screenBounds(),
                                                                 std::make_shared<platform::CollectionViewFlowLayout>());
    collection->setBackgroundColor(platform::Color::white());
    setView(collection);
}

std::shared_ptr<platform::CollectionView> DuzedudaZozaFeaturesDetailViewController::collectionView()
{
    return std::static_pointer_cast<platform::CollectionView>(view());
}

void DuzedudaZozaFeaturesDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle(navigationBarTitle, true);
    auto collection = collectionView();
    collection->setDataSource(sharedAs<platform::CollectionViewDataSource>());
    collection->setDelegate(sharedAs<platform::CollectionViewDelegate>());
    collection->setAlwaysBounceVertical(true);
    // The group index is read here and again on each appearance, so a changed setting reaches the
    // next page request.
    newspaperGroupIdx = platform::Settings::value("NewspaperGroupIdx");
    // Cells are registered before the paged list is installed on the collection.
    registerCells();
    // The paged list reads pages through this controller as its delegate and follows MallRequest's
    // list rules with kRefreshEndDelay.
    paging_ = PagedList<DuzedudaZozaFeaturesDetailRecommendModel>::create(
        sharedAs<PagedListDelegate<DuzedudaZozaFeaturesDetailRecommendModel>>(), MallRequest::listRules(kRefreshEndDelay));
    paging_->install(*collection);
}

void DuzedudaZozaFeaturesDetailViewController::registerCells()
{
    auto collection = collectionView();
    // These identifiers must match the ones cellForItemAtIndexPath dequeues.
    collection->registerCellFactory("RecommendCCell", [] { return BaseCollectionViewCell::create<RecommendCCell>(); });
    collection->registerCellFactory("DuzedudaZozaFeaturesDetailSingleImageCCell", [] {
        return BaseCollectionViewCell::create<DuzedudaZozaFeaturesDetailSingleImageCCell>();
    });
    collection->registerCellFactory(DuzedudaZozaFeaturesDetailIntroductionCCell::kLayoutName,
                                    [] { return DuzedudaZozaFeaturesDetailIntroductionCCell::loadFromLayout(); });
    collection->registerCellFactory(SeparatorCCell::kLayoutName, [] { return SeparatorCCell::loadFromLayout(); });
}

void DuzedudaZozaFeaturesDetailViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    newspaperGroupIdx = platform::Settings::value("NewspaperGroupIdx");
}

double DuzedudaZozaFeaturesDetailViewController::adaptionHeightWithFont(const std::string& text,
                                                                        const platform::Font* font,
                                                                        double lineSpacing, platform::Label* label)
{
    // Styles text with the given font, if any, and the line spacing over its whole length.
    auto attributed = [&](const std::string& shown) {
        platform::AttributedString styled(shown);
        const platform::TextRange all{0, styled.length()};
        if (font)
            styled.setFont(*font, all);
        styled.setLineSpacing(lineSpacing, all);
        return styled;
    };
    // With a label, the label's own current text is restyled with the same spacing; this is a side
    // effect apart from the height returned.
    if (label)
        label->setAttributedText(attributed(label->text()));
    // Runs without a font are measured in the phone's default text font.
    const auto measured = platform::TextMeasure::measure(attributed(text), platform::Font::system(12), subjectScreenWidth() - 20);
    // Example: a measured height of 86 gives 116; a measured 1200 is capped at 1000 and gives
    // 1030.
    return std::min(measured.size.height, kIntroductionBoxHeight) + kIntroductionPadding;
}

bool DuzedudaZozaFeaturesDetailViewController::showsIntroduction() const
{
    // The introduction shows only when the first model's Detail is not blank.
    return !introductionModels.empty()
           && !NSString_CreateNewString::judgeIsBlankStringWithString(introductionModels.front()->Detail);
}

int DuzedudaZozaFeaturesDetailViewController::numberOfSectionsInCollectionView(platform::CollectionView&)
{
    // All three sections always exist; an empty one simply has no items.
    return 3;
}

int DuzedudaZozaFeaturesDetailViewController::numberOfItemsInSection(platform::CollectionView&, int section)
{
    switch (section) {
    case kCoverSection:
        return static_cast<int>(singleImageModels.size());
    case kIntroductionSection:
        // readPage puts exactly one introduction model in place, so this is 0 or 1.
        return showsIntroduction() ? static_cast<int>(introductionModels.size()) : 0;
    case kGoodsSection:
        // The goods items and separators are counted, told apart and mapped to records by the same
        // DuzedudaZozaCViewController helpers, so these three calls must stay in step.
        return DuzedudaZozaCViewController::numberOfRecommendItems(recommendModels().size());
    default:
        return 0;
    }
}

std::shared_ptr<platform::CollectionViewCell> DuzedudaZozaFeaturesDetailViewController::cellForItemAtIndexPath(
    platform::CollectionView& collection, const platform::IndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    switch (indexPath.section) {
    case kCoverSection:
        if (auto cell = std::dynamic_pointer_cast<DuzedudaZozaFeaturesDetailSingleImageCCell>(
                collection.dequeueReusableCell("DuzedudaZozaFeaturesDetailSingleImageCCell", indexPath));
            cell && row < singleImageModels.size()) {
            cell->setModel(singleImageModels[row]);
            return cell;
        }
        break;
    case kIntroductionSection:
        if (auto cell = std::dynamic_pointer_cast<DuzedudaZozaFeaturesDetailIntroductionCCell>(
                collection.dequeueReusableCell(DuzedudaZozaFeaturesDetailIntroductionCCell::kLayoutName, indexPath));
            cell && row < introductionModels.size()) {
            cell->setModel(introductionModels[row]);
            // Called only to apply the line spacing to the cell's label; the returned height is
            // not used here.
            adaptionHeightWithFont(platform::json::textValue(introductionModels[row]->Detail), nullptr,
                                   kIntroductionLineSpacing, cell->introductionLabel.get());
            return cell;
        }
        break;
    case kGoodsSection:
        if (DuzedudaZozaCViewController::isSeparatorItem(indexPath.row))
            return collection.dequeueReusableCell(SeparatorCCell::kLayoutName, indexPath);
        if (auto cell = std::dynamic_pointer_cast<RecommendCCell>(collection.dequeueReusableCell("RecommendCCell", indexPath));
            cell && DuzedudaZozaCViewController::recordIndexOfItem(indexPath.row) < recommendModels().size()) {
            const auto& record = recommendModels()[DuzedudaZozaCViewController::recordIndexOfItem(indexPath.row)];
            cell->recommendModelType = RecommendCCell::kSubjectPage;
            // The record keeps the index path of the cell that shows it.
            record->indexPath = indexPath;
            cell->setModel(record);
            return cell;
        }
        break;
    default:
        break;
    }
    // Any cell that cannot be dequeued, cast or given a model falls back to a plain cell.
    return collection.dequeueReusableCell("UICollectionViewCell", indexPath);
}

platform::Size DuzedudaZozaFeaturesDetailViewController::sizeForItemAtIndexPath(platform::CollectionView&,
                                                                                 platform::CollectionViewFlowLayout&,
                                                                                 const platform::IndexPath& indexPath)
{
    const double W = subjectScreenWidth();
    switch (indexPath.section) {
    case kCoverSection:
        // Example: a width of 375 gives a cover 210.9375 tall.
        return {W, W * 9 / 16};
    case kIntroductionSection: {
        const auto row = static_cast<std::size_t>(indexPath.row);
        const std::string detail =
            row < introductionModels.size() ? platform::json::textValue(introductionModels[row]->Detail) : "";
        // The width leaves room for the section's 10-point side insets. The height is measured on
        // the text with kIntroductionIndent in front of it, with no font and no label.
        return {W - 20, adaptionHeightWithFont(kIntroductionIndent + detail, nullptr, kIntroductionLineSpacing, nullptr)};
    }
    case kGoodsSection:
        // A separator is a 1-point line across the goods section's inner width.
        return DuzedudaZozaCViewController::isSeparatorItem(indexPath.row) ? platform::Size{W - 20, 1}
                                                                           : RecommendCCell::itemSize();
    default:
        return {};
    }
}

platform::EdgeInsets DuzedudaZozaFeaturesDetailViewController::insetForSectionAtIndex(platform::CollectionView&,
                                                                                      platform::CollectionViewFlowLayout&,
                                                                                      int section)
{
    switch (section) {
    case kIntroductionSection:
        return {10, 10, 10, 10};
    case kGoodsSection:
        return {0, 10, 0, 10};
    default:
        return {};
    }
}

double DuzedudaZozaFeaturesDetailViewController::minimumLineSpacingForSectionAtIndex(platform::CollectionView&,
                                                                                    platform::CollectionViewFlowLayout&,
                                                                                    int section)
{
    // Only the goods section spaces its items 10 apart.
    return section == kGoodsSection ? 10 : 0;
}

double DuzedudaZozaFeaturesDetailViewController::minimumInteritemSpacingForSectionAtIndex(
    platform::CollectionView&, platform::CollectionViewFlowLayout&, int section)
{
    return section == kGoodsSection ? 10 : 0;
}

void DuzedudaZozaFeaturesDetailViewController::didSelectItemAtIndexPath(platform::CollectionView&,
                                                                        const platform::IndexPath& indexPath)
{
    // Cover, introduction and separator taps do nothing.
    if (indexPath.section != kGoodsSection || DuzedudaZozaCViewController::isSeparatorItem(indexPath.row))
        return;
    const std::size_t index = DuzedudaZozaCViewController::recordIndexOfItem(indexPath.row);
    // An index past the loaded goods is ignored.
    if (index >= recommendModels().size())
        return;
    if (auto stack = navigationController())
        stack->pushViewController(MallGoodsPage::forRecord(*recommendModels()[index]), true);
}

std::string DuzedudaZozaFeaturesDetailViewController::requestUrlForPage(int page)
{
    // The query carries the newspaper group, the subject id in sid, the page and MallRequest's
    // page size.
    return MallRequest::urlWithPath("Merchant/GetSujectsDatail",
                                    {{"NewsPaperCodeIdx", newspaperGroupIdx},
                                     {"SubId", sid},
                                     {"Page", std::to_string(page)},
                                     {"PageSize", std::to_string(MallRequest::kPageSize)}});
}

std::shared_ptr<platform::FormRequest> DuzedudaZozaFeaturesDetailViewController::pageRequest(int, int page)
{
    return MallRequest::requestWithUrlStr(requestUrlForPage(page));
}

ListPage<DuzedudaZozaFeaturesDetailRecommendModel> DuzedudaZozaFeaturesDetailViewController::readPage(
    int, int page, platform::FormRequest& request)
{
    const nlohmann::json reply = MallRequest::replyObject(request);
    const nlohmann::json& data = platform::json::member(reply, "Data");
    // Only page 1 rebuilds the cover and introduction; later pages add goods only.
    if (page == 1) {
        singleImageModels.clear();
        introductionModels.clear();
        // A missing subject gives a cover and an introduction with nothing set.
        const nlohmann::json& subject = platform::json::member(data, "Subject");
        auto cover = std::make_shared<DuzedudaZozaFeaturesDetailSingleImageModel>();
        cover->initWithDictionary(subject);
        singleImageModels.push_back(std::move(cover));
        auto introduction = std::make_shared<DuzedudaZozaFeaturesDetailIntroductionModel>();
        introduction->initWithDictionary(subject);
        introductionModels.push_back(std::move(introduction));
    }
    // The goods come from Data.SubjectProducts; a missing member is passed on to MallRecords as it
    // is.
    return ListPage<DuzedudaZozaFeaturesDetailRecommendModel>::of(
        MallRecords::listOf<DuzedudaZozaFeaturesDetailRecommendModel>(platform::json::member(data, "SubjectProducts")));
}

void DuzedudaZozaFeaturesDetailViewController::reloadRows()
{
    // The whole collection is reloaded, because page 1 also changes the cover and introduction
    // sections.
    collectionView()->reloadData();
}

void DuzedudaZozaFeaturesDetailViewController::pageFailed(int, int, platform::FormRequest&)
{
    // A failed page shows MallRequest's failure alert; the rows already shown stay.
    MallRequest::showFailureAlert();
}
