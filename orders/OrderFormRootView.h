#pragma once

#include <functional>
#include <string>

#include "platform/ui/View.h"

// The root view of the order and address forms: a touch that ends on it
// (outside every field and button) closes the keyboard and puts the form's
// table back.
class OrderFormRootView : public platform::View {
public:
    using platform::View::View;
    std::string className() const override { return "View"; }

    void touchesEnded(const platform::Touch& touch) override;
    bool actsOnTouchEnd() const override { return static_cast<bool>(onTouchesEnded); }

    std::function<void()> onTouchesEnded;
};
