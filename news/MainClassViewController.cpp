#include "news/MainClassViewController.h"

#include "core/CommonInstance.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace {
// Below the status bar and the navigation bar.
constexpr double kChannelBarTop = 64;
constexpr double kChannelBarHeight = 35;
constexpr double kChannelWidth = 70;
} // namespace

void MainClassViewController::viewDidLoad()
{
    // One title per channel, in the server's order.
    double x = 0;
    for (const auto& channel : CommonInstance::instance().newsTitleArray) {
        auto title = std::make_shared<platform::Label>(platform::Rect{x, kChannelBarTop, kChannelWidth,
                                                                      kChannelBarHeight});
        title->setTextAlignment(platform::TextAlignment::Center);
        title->setFont(platform::Font::system(15));
        title->setText(channel->classifyName);
        view()->addSubview(title);
        x += kChannelWidth;
    }
}
