#include "local/FoundDetaViewController.h"

#include <algorithm>

#include "core/PhoneNumbers.h"
#include "core/StringUtils.h"
#include "core/UIImageView_WebCache.h"
#include "local/FoundDetailCell.h"
#include "local/MapViewController.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace {

// These values are both the table's row indexes and the layout's object indexes.
enum Row { AddressRow = 0, PhoneRow = 1, DescriptionRow = 2 };
constexpr double kFoundDetaRowHeight = 50;
// This must match the description label's width in FoundDetailCell's layout, or the measured
// height will not fit the label.
constexpr double kDescriptionWidth = 258;
constexpr const char* kEvent = "ClassifiedAdsRead";

} // namespace

void FoundDetaViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const FoundListVO entry = foundListVO_ ? *foundListVO_ : FoundListVO{};
    // The event name is also the key of its one parameter, the entry's Idx.
    platform::AnalyticsClient::event(kEvent, {{kEvent, entry.ListCIdx}}, true);
    setBackTitle("服务详情", true);
    foundDetaTableView_ = std::make_shared<platform::TableView>(platform::Device::screenBounds());
    foundDetaTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    foundDetaTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    foundDetaTableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    view()->addSubview(foundDetaTableView_);
    telArr.clear();
    buildHeader();
}

void FoundDetaViewController::buildHeader()
{
    // The header is 190 high: the picture takes 150, the title sits at 160 with a height of 18,
    // and the divider is at 189.
    const double width = view()->frame().width;
    headerView_ = std::make_shared<platform::View>(platform::Rect{0, 0, width, kHeaderHeight});
    auto picture = std::make_shared<platform::ImageView>(platform::Rect{0, 0, width, 150});
    UIImageView_WebCache::setImageWithURL(picture, foundListVO_ ? foundListVO_->ListCImage : "");
    headerView_->addSubview(picture);
    auto title = std::make_shared<platform::Label>(platform::Rect{20, picture->frame().maxY() + 10, 280, 18});
    title->setText(foundListVO_ ? foundListVO_->ListCTitle : "");
    title->setFont(platform::Font::system(15));
    title->setTextColor(platform::Color::rgb255(50, 50, 50));
    headerView_->addSubview(title);
    auto divider = std::make_shared<platform::ImageView>(platform::Rect{0, kHeaderHeight - 1, width, 1});
    divider->setImage(platform::Image::named("dividerImg"));
    headerView_->addSubview(divider);
    foundDetaTableView_->setTableHeaderView(headerView_);
}

int FoundDetaViewController::numberOfRowsInSection(platform::TableView&, int)
{
    // Always three rows, whatever the entry holds.
    return 3;
}

double FoundDetaViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    if (indexPath.row != DescriptionRow)
        return kFoundDetaRowHeight;
    // Measures the text with an off-screen label at the cell's font, with unlimited lines and a
    // 258-point width, then adds 50. A text measuring 54 points high gives a 104-point row.
    platform::Label measure(platform::Rect{0, 0, kDescriptionWidth, 0});
    measure.setFont(platform::Font::system(15));
    measure.setNumberOfLines(0);
    measure.setText(foundListVO_ ? foundListVO_->ListCDetail : "");
    return measure.sizeThatFits({kDescriptionWidth, 1e6}).height + kFoundDetaRowHeight;
}

std::shared_ptr<platform::TableViewCell> FoundDetaViewController::cellForRowAtIndexPath(
    platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    // A row outside 0 to 2 is clamped, so row 5 uses 2; the identifier and the layout index stay
    // valid.
    const int row = std::clamp(indexPath.row, 0, 2);
    auto cell = std::dynamic_pointer_cast<FoundDetailCell>(tableView.dequeueReusableCell(FoundDetailCell::reuseIdentifierOf(row)));
    if (!cell) {
        FoundDetailCell::registerLayout();
        auto objects = platform::LayoutBundle::load(FoundDetailCell::kLayoutName);
        // Takes the layout object at the row's index, matching the order build() returns.
        if (static_cast<std::size_t>(row) < objects.size())
            cell = std::dynamic_pointer_cast<FoundDetailCell>(objects[static_cast<std::size_t>(row)]);
        if (!cell)
            return std::make_shared<platform::TableViewCell>();
    }
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    const FoundListVO entry = foundListVO_ ? *foundListVO_ : FoundListVO{};
    // All three texts are set on every cell. The setters skip outlets a row lacks, so only the
    // row's own label changes.
    cell->setAddressText(entry.ListCAddress);
    cell->setPhoneText(entry.ListCphone);
    cell->setDescriptionText(entry.ListCDetail);
    if (cell->desLabel) {
        platform::Rect frame = cell->desLabel->frame();
        // The label is resized with the same measurement as the row, so the whole description
        // shows.
        frame.height = heightForRowAtIndexPath(tableView, indexPath) - kFoundDetaRowHeight;
        cell->desLabel->setFrame(frame);
    }
    return cell;
}

void FoundDetaViewController::didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    // Taps on the description row do nothing.
    if (indexPath.row == AddressRow)
        showMap();
    else if (indexPath.row == PhoneRow)
        offerCall();
}

void FoundDetaViewController::showMap()
{
    // Without an entry, no map is shown.
    if (!foundListVO_)
        return;
    auto map = std::make_shared<MapViewController>();
    // Each coordinate is read in single precision, and a text that is no number reads as 0.
    auto degrees = [](const std::string& text) {
        return static_cast<double>(platform::json::floatValue(nlohmann::json(text)));
    };
    // GPS_Y goes first and GPS_X second in the coordinate pair.
    map->currentCoordinate = {degrees(foundListVO_->ListCGPS_Y), degrees(foundListVO_->ListCGPS_X)};
    map->shopAddr = foundListVO_->ListCAddress;
    map->shopTitle = foundListVO_->ListCTitle;
    if (auto stack = navigationController())
        stack->pushViewController(map, true);
}

void FoundDetaViewController::offerCall()
{
    // A blank telephone text offers nothing.
    if (!foundListVO_ || StringUtils::trim(foundListVO_->ListCphone).empty())
        return;
    // Only what can be dialled is offered and dialled, so a blank inside or
    // around a number never breaks the call.
    telArr = PhoneNumbers::dialable(foundListVO_->ListCphone);
    // If nothing dialable was found, nothing is offered.
    if (telArr.empty())
        return;
    // A single number skips the sheet and goes straight to the alert.
    if (telArr.size() == 1) {
        selectedTel = telArr.front();
        showCallAlert();
        return;
    }
    auto sheet = std::make_shared<platform::ActionSheet>("拨打电话:", sharedAs<platform::ActionSheetDelegate>());
    // Numbers are added first, so button i is telArr[i]. Cancel comes last: with two numbers the
    // buttons are 0 and 1, and cancel is 2.
    for (const auto& number : telArr)
        sheet->addButtonWithTitle(number);
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle("取消"));
    sheet->showInView(view());
}

void FoundDetaViewController::showCallAlert()
{
    // "是" is passed in the cancel-button position, which is why the alert handler dials on the
    // cancel index.
    auto alert = std::make_shared<platform::AlertView>("", "是否呼叫?", sharedAs<platform::AlertViewDelegate>(), "是",
                                                       std::vector<std::string>{"否"});
    alert->show();
}

void FoundDetaViewController::actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int buttonIndex)
{
    // Cancel, or any index past the numbers, chooses nothing.
    if (buttonIndex == sheet.cancelButtonIndex() || buttonIndex < 0 || buttonIndex >= static_cast<int>(telArr.size()))
        return;
    selectedTel = telArr[static_cast<std::size_t>(buttonIndex)];
    showCallAlert();
}

void FoundDetaViewController::alertViewClickedButtonAtIndex(platform::AlertView& alert, int buttonIndex)
{
    // Only the cancel index, which is "是", dials selectedTel.
    if (buttonIndex == alert.cancelButtonIndex())
        platform::Application::shared().openURL("tel://" + selectedTel);
}
