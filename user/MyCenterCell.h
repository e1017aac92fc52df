#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"
#include "user/MyCenterDelegate.h"

namespace platform {
class Button;
class Label;
} // namespace platform

// The rows of the coin centre, the four objects of the bundle layout
// "MyCenterCell" in row order. Row 0 is the sign-in row: today's coins and the
// total coins, each a button of its own, and the sign-in button with its hint
// and its signed-in mark; rows 1 to 3 are the captions of the coin store, the
// coin rules and the exchange records. The buttons of row 0 call the delegate.
class MyCenterCell : public platform::TableViewCell {
public:
    static constexpr const char* kLayoutName = "MyCenterCell";
    static constexpr int kRows = 4;
    static constexpr double kSignInRowHeight = 235;
    static constexpr double kRowHeight = 50;
    // The look of the sign-in row before today's sign-in.
    static constexpr const char* kSignInTitle = "签到";
    static constexpr const char* kSignInHint = "每天签到可领取vu";
    static constexpr const char* kSignInImage = "MySignImg";

    using TableViewCell::TableViewCell;
    std::string className() const override { return "MyCenterCell"; }

    // The row at `row` (0 to 3) of a new copy of the layout, which is added to
    // the bundle on first use; a plain row for any other index.
    static std::shared_ptr<MyCenterCell> loadFromLayout(int row);
    // The reuse identifier of a row: each row has a layout of its own.
    static std::string reuseIdentifierForRow(int row);

    void setDelegate(std::weak_ptr<MyCenterDelegate> delegate) { delegate_ = std::move(delegate); }

    void signInAction();
    void myDayIntegralAction();
    void myAllIntegralAction();

    // Row 0 only.
    std::shared_ptr<platform::Label> MyPromptLab;
    std::shared_ptr<platform::Button> MySignBtn;
    std::shared_ptr<platform::Label> MyProSignLab;
    std::shared_ptr<platform::Label> MyDayIntegralLab;
    std::shared_ptr<platform::Label> MyAllIntegralLab;

private:
    std::weak_ptr<MyCenterDelegate> delegate_;
};
