/*
 * Tests text input on a window driven by UiDriver: a phone field whose delegate caps its length
 * and logs editing events, a text view, and a search bar whose delegate logs changes, searches and
 * cancels. The fixture's SetUp observes the keyboard's will-show and will-hide notifications and
 * records each with the y of the keyboard's end frame, so tests can check when the keyboard comes
 * and goes. Each test compares these recorded strings with the order it expects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

using namespace platform;
using platform::testing::UiDriver;

namespace {

// Keeps a phone number to 11 characters, as registration forms do.
struct PhoneLimit : TextFieldDelegate {
    std::vector<std::string> events;
    bool shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& replacement) override
    {
        // New length is the current length minus the replaced characters plus the replacement. For
        // example, 11 digits plus a typed "2" with an empty range gives 12, so the change is
        // rejected. Byte sizes match characters only because the text is ASCII digits.
        std::size_t length = field.text().size() - range.length + replacement.size(); // ASCII digits only
        return length <= 11;
    }
    void textFieldDidBeginEditing(TextField&) override { events.push_back("begin"); }
    void textFieldDidEndEditing(TextField&) override { events.push_back("end"); }
    // Resigning here ends editing, which is why "end" follows "return" in the logged events.
    bool textFieldShouldReturn(TextField& field) override
    {
        events.push_back("return");
        field.resignFirstResponder();
        return true;
    }
};

struct Searcher : SearchBarDelegate {
    std::vector<std::string> heard;
    void textDidChange(SearchBar&, const std::string& text) override { heard.push_back("change " + text); }
    void searchBarSearchButtonClicked(SearchBar& bar) override { heard.push_back("search " + bar.text()); }
    void searchBarCancelButtonClicked(SearchBar&) override { heard.push_back("cancel"); }
};

class TextInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window->makeKeyAndVisible();
        for (const char* name : {Keyboard::WillShowNotification, Keyboard::WillHideNotification})
            tokens.push_back(NotificationCenter::defaultCenter().addObserver(name, [this](const Notification& n) {
                // The expected strings show y=451 on will-show and y=667 on will-hide.
                Rect end = Keyboard::rectFromInfo(n.userInfo["frameEnd"]);
                keyboard.push_back(n.name + " y=" + std::to_string(int(end.y)));
            }));
    }

    std::shared_ptr<Window> window = std::make_shared<Window>();
    // Holds the tokens returned by addObserver for the fixture's lifetime.
    std::vector<ObserverToken> tokens;
    std::vector<std::string> keyboard;
    UiDriver ui;
};

} // namespace

TEST_F(TextInputTest, TypingAsksTheDelegateAndTheKeyboardComesAndGoesWithTheFirstResponder)
{
    auto phone = std::make_shared<TextField>(Rect{10, 100, 300, 30});
    phone->setKeyboardType(KeyboardType::NumberPad);
    auto limit = std::make_shared<PhoneLimit>();
    phone->setDelegate(limit);
    int changes = 0;
    phone->addAction(ControlEvent::EditingChanged, [&](Control&) { ++changes; });
    auto note = std::make_shared<TextView>(Rect{10, 200, 300, 100});
    window->addSubview(phone);
    window->addSubview(note);

    EXPECT_FALSE(ui.type("1")); // nothing holds the keyboard yet
    ASSERT_TRUE(ui.tap(phone));
    EXPECT_TRUE(phone->isFirstResponder());
    // Fifteen digits are typed, but the delegate refuses each one past the eleventh.
    // EditingChanged therefore fires only for the 11 that were accepted.
    ui.type("138001380001234");
    EXPECT_EQ(phone->text(), "13800138000");
    EXPECT_EQ(changes, 11);
    // Two backward deletions take the 11 digits down to 9.
    ui.deleteBackward(2);
    EXPECT_EQ(phone->text(), "138001380");

    // Moving to another input keeps the keyboard up; no will-hide in between.
    ui.tap(note);
    ui.type("好的👍\n");
    EXPECT_EQ(note->text(), "好的👍\n");
    ui.deleteBackward(2); // the line break, then the emoji (two UTF-16 units) whole
    EXPECT_EQ(note->text(), "好的");
    EXPECT_TRUE(window->endEditing(true));
    EXPECT_EQ(View::firstResponder(), nullptr);

    ui.tap(phone);
    ui.pressReturn();
    // "begin" comes from the first tap on phone and "end" from the tap on note. The second "begin"
    // comes from tapping phone again, and "return" then "end" come from pressReturn resigning the
    // field.
    EXPECT_EQ(limit->events, (std::vector<std::string>{"begin", "end", "begin", "return", "end"}));
    // Only two show and hide pairs appear: endEditing hides the keyboard, the second tap shows it,
    // and return hides it.
    EXPECT_EQ(keyboard, (std::vector<std::string>{"KeyboardWillShowNotification y=451",
                                                  "KeyboardWillHideNotification y=667",
                                                  "KeyboardWillShowNotification y=451",
                                                  "KeyboardWillHideNotification y=667"}));
}

TEST_F(TextInputTest, SearchBarReportsChangesSearchAndCancel)
{
    auto bar = std::make_shared<SearchBar>(Rect{0, 64, 375, 44});
    bar->setShowsCancelButton(true);
    auto searcher = std::make_shared<Searcher>();
    bar->setDelegate(searcher);
    window->addSubview(bar);
    ui.tap(bar);
    ui.type("鞋");
    ui.pressReturn();
    ui.tap(SearchBar::kCancelTitle);
    // Typing one character gives one change, pressing return searches, and tapping the cancel
    // title cancels.
    EXPECT_EQ(searcher->heard, (std::vector<std::string>{"change 鞋", "search 鞋", "cancel"}));
}

TEST_F(TextInputTest, RemovingTheFocusedFieldFromTheWindowPutsTheKeyboardDown)
{
    auto field = std::make_shared<TextField>(Rect{10, 100, 300, 30});
    window->addSubview(field);
    field->becomeFirstResponder();
    EXPECT_TRUE(Keyboard::isVisible());
    field->removeFromSuperview();
    EXPECT_FALSE(Keyboard::isVisible());
    // The last notification is the will-hide posted when the focused field left the window.
    EXPECT_EQ(keyboard.back(), "KeyboardWillHideNotification y=667");
}
