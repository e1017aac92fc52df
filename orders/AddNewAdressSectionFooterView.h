#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

class AddNewAdressSectionFooterViewDelegate;

namespace platform {
class Button;
}

// The one-button footer of the address screens, in the theme colour; the
// screen that shows it titles the button.
class AddNewAdressSectionFooterView : public platform::View {
public:
    static constexpr double kHeight = 70;

    AddNewAdressSectionFooterView();
    std::string className() const override { return "AddNewAdressSectionFooterView"; }

    std::shared_ptr<platform::Button> optionButton;
    std::weak_ptr<AddNewAdressSectionFooterViewDelegate> delegate;
};
