/*
 * Checks a StringPicker sheet, shown along the bottom of a key window and answered through a
 * UiDriver. The open helper sends both onDone and onCancel into one answers list, as "index value"
 * or "cancel", so each case compares a single entry. The cases cover clamping the initial row,
 * tapping a row, cancelling and an empty row list. A second test checks that removing the picker
 * from code reports nothing, while the table behind it still takes taps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/UiDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/StringPicker.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {

class StringPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
    }

    std::shared_ptr<StringPicker> open(std::vector<std::string> rows, int initial)
    {
        auto picker = std::make_shared<StringPicker>("性别", std::move(rows), initial);
        // Both callbacks capture this, and the fixture outlives every picker opened during a test.
        picker->onDone = [this](StringPicker&, int index, const std::string& value) {
            answers.push_back(std::to_string(index) + " " + value);
        };
        picker->onCancel = [this](StringPicker&) { answers.push_back("cancel"); };
        picker->showInView();
        return picker;
    }

    std::shared_ptr<Window> window;
    platform::testing::UiDriver driver;
    std::vector<std::string> answers;
};

} // namespace

TEST_F(StringPickerTest, DoneAnswersTheChosenRowAndCancelAnswersNothingChosen)
{
    // An initial row outside the range is clamped to the nearest row (7 becomes 1, −3 becomes 0).
    // With no rows, the done button answers as a cancel.
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int initial;
        const char* tapRow; // nullptr: no row tapped
        const char* button;
        const char* answer;
    } cases[] = {
        {"initial row kept", {"男", "女"}, 1, nullptr, "完成", "1 女"},
        {"a tapped row", {"男", "女"}, 1, "男", "完成", "0 男"},
        {"initial past the end", {"男", "女"}, 7, nullptr, "完成", "1 女"},
        {"initial before the start", {"男", "女"}, -3, nullptr, "完成", "0 男"},
        {"cancel after a choice", {"男", "女"}, 0, "女", "取消", "cancel"},
        {"no rows: done is a cancel", {}, 0, nullptr, "完成", "cancel"},
    };
    for (const auto& c : cases) {
        // All cases share one fixture and one list, so answers is cleared before each case.
        answers.clear();
        auto picker = open(c.rows, c.initial);
        ASSERT_TRUE(driver.shows("性别")) << c.what;
        EXPECT_EQ(picker->frame().maxY(), window->bounds().height) << c.what; // along the bottom
        if (c.tapRow) {
            ASSERT_TRUE(driver.tap(c.tapRow)) << c.what;
        }
        ASSERT_TRUE(driver.tap(c.button)) << c.what;
        EXPECT_EQ(answers, std::vector<std::string>{c.answer}) << c.what;
        // Either button closes the picker: it no longer reports showing, and the driver no longer
        // finds its title.
        EXPECT_FALSE(picker->isShowing()) << c.what;
        EXPECT_FALSE(driver.shows("性别")) << c.what;
    }
}

TEST_F(StringPickerTest, TheScreenBehindStaysUsableAndRemoveAnswersNothing)
{
    // A three-row table fills the window behind the picker, so a tap on a row's text shows that
    // touches reach the table while the picker shows.
    struct Rows : TableViewDataSource, TableViewDelegate {
        std::vector<int> taps;
        int numberOfRowsInSection(TableView&, int) override { return 3; }
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath& ip) override
        {
            auto cell = t.dequeueReusableCell("R", ip);
            cell->textLabel()->setText("设置 " + std::to_string(ip.row));
            return cell;
        }
        void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { taps.push_back(ip.row); }
    };
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<TableView>(window->bounds());
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);

    auto picker = open({"男", "女"}, 0);
    EXPECT_TRUE(driver.tap("设置 1"));
    EXPECT_EQ(rows->taps, std::vector<int>{1});
    // remove() takes the picker away without calling onDone or onCancel, which leaves answers
    // empty.
    picker->remove();
    EXPECT_FALSE(driver.shows("性别"));
    EXPECT_TRUE(answers.empty());
}
