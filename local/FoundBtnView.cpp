/*
 * Lays out the discover tab's two entry buttons on a white card and sends their taps to the
 * delegate. initWithFrame builds the block and lays it out at once. Each button's tag chooses
 * which delegate method getClassifiyDetail calls.
 */
#include "local/FoundBtnView.h"

#include "core/RQAppDelegate.h"
#include "core/UIImage_Tint.h"
#include "local/FoundBlockParts.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

std::shared_ptr<FoundBtnView> FoundBtnView::initWithFrame(const platform::Rect& frame)
{
    auto block = std::make_shared<FoundBtnView>(frame);
    block->layOut();
    return block;
}

void FoundBtnView::layOut()
{
    auto card = FoundBlockParts::addCard(*this);
    const platform::Rect bounds = card->frame();
    // Example: with a 320-point card, button 0 spans 0 to 159.5 and button 1 spans 160.5 to 320.
    // The 1-point gap between them holds the divider set at 159.5.
    for (int i = 0; i < 2; ++i) {
        auto button = std::make_shared<platform::Button>(
            platform::Rect{i * (bounds.width * 0.5 + 0.5), 0, bounds.width * 0.5 - 0.5, bounds.height});
        button->setTag(kCoinStoreTag + i);
        // The button images are looked up by index, as foundPageImg1 and foundPageImg2, and tinted
        // in the theme colour.
        button->setImage(UIImage_Tint::imageWithTintColor(platform::Image::named("foundPageImg" + std::to_string(i + 1)),
                                                          RQAppDelegate::getChooseColor()));
        button->addAction(platform::ControlEvent::TouchUpInside,
                          platform::weakCall(this, &FoundBtnView::getClassifiyDetail));
        card->addSubview(button);
    }
    auto divider = std::make_shared<platform::ImageView>(platform::Rect{bounds.width * 0.5 - 0.5, 11, 1, 24});
    divider->setImage(platform::Image::named("foundMidImg"));
    card->addSubview(divider);
}

void FoundBtnView::getClassifiyDetail(const platform::Control& button)
{
    // The delegate is held weakly; once it is gone, a tap does nothing.
    auto target = delegate();
    if (!target)
        return;
    if (button.tag() == kCoinStoreTag)
        target->foundShopDetailActions();
    else if (button.tag() == kCityActivitiesTag)
        target->foundSameActivityActions();
}
