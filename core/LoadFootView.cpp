/*
 * Lays out a footer with a grey spinner left of an orange 15-point label, and drives it. Starting
 * spins the spinner and sets the loading text. Stopping stops only the spinner, and the loading
 * state is read back from the spinner itself.
 */
#include "core/LoadFootView.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"

LoadFootView::LoadFootView(const platform::Rect& frame)
    : platform::View(frame),
      spinner_(std::make_shared<platform::ActivityIndicator>(platform::ActivityIndicatorStyle::Gray)),
      tipView_(std::make_shared<platform::Label>(platform::Rect{90, 10, 240, 25}))
{
    spinner_->setFrame({50, 10, 25, 25});
    // Because the spinner hides when it stops, stopLoading takes it out of sight while the label
    // keeps its text, and isLoading then answers false.
    spinner_->setHidesWhenStopped(true);
    tipView_->setFont(platform::Font::system(15));
    tipView_->setTextColor(platform::Color::rgb255(254, 114, 0));
    tipView_->setBackgroundColor(platform::Color::clear());
    addSubview(spinner_);
    addSubview(tipView_);
}

void LoadFootView::startLoading()
{
    spinner_->startAnimating();
    tipView_->setText(platform::Bundle::localizedString("   正在加载..."));
}

void LoadFootView::stopLoading()
{
    spinner_->stopAnimating();
}

bool LoadFootView::isLoading() const
{
    return spinner_->isAnimating();
}
