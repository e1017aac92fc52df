#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

class MineUpdateAddressSectionFooterViewDelegate;

namespace platform {
class Button;
}

// The footer of the address edit form: "设为默认", which saves the address as
// the default one, beside the save button, both in the theme colour.
class MineUpdateAddressSectionFooterView : public platform::View {
public:
    static constexpr double kHeight = 70;
    static constexpr const char* kDefaultTitle = "设为默认";

    MineUpdateAddressSectionFooterView();
    std::string className() const override { return "MineUpdateAddressSectionFooterView"; }

    void handleDefaultButtonAction();
    void handleSaveButtonAction();

    std::shared_ptr<platform::Button> DefaultButton;
    std::shared_ptr<platform::Button> SaveButton;
    std::weak_ptr<MineUpdateAddressSectionFooterViewDelegate> delegate;
};
