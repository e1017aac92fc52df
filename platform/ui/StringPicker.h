#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace platform {

class TableView;

// A sheet, as wide as the screen, along the bottom of a view for choosing one text of a list: a bar
// with "取消" at the left, the title in the middle and "完成" at the right, over
// the list of texts, one row each, the chosen one checked. A tap on a row
// chooses it; "完成" answers onDone with the chosen row, "取消" answers
// onCancel, and either takes the sheet away. It does not cover the rest of the
// screen, which stays usable while it shows.
//
// The initial selection is kept within the rows; with no rows there is nothing
// to choose, and "完成" answers as "取消" does.
class StringPicker : public View {
public:
    static constexpr double kBarHeight = 44;
    static constexpr double kListHeight = 216;
    static constexpr double kRowHeight = 36;

    StringPicker(std::string title, std::vector<std::string> rows, int initialSelection);
    std::string className() const override { return "StringPicker"; }

    std::function<void(StringPicker& picker, int index, const std::string& value)> onDone;
    std::function<void(StringPicker& picker)> onCancel;

    const std::string& title() const { return title_; }
    const std::vector<std::string>& rows() const { return rows_; }
    // -1 when there are no rows.
    int selectedIndex() const { return selected_; }
    void selectRow(int index);

    // Shows the sheet along the bottom of `view`, or of the key window when none is given.
    void showInView(const std::shared_ptr<View>& view = nullptr);
    bool isShowing() const { return superview() != nullptr; }
    // Takes the sheet away without an answer.
    void remove();
    // The answers of the bar's buttons.
    void done();
    void cancel();

private:
    class RowList;

    std::string title_;
    std::vector<std::string> rows_;
    int selected_ = -1;
    std::shared_ptr<RowList> list_;
    std::shared_ptr<TableView> table_;
};

} // namespace platform
