#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "devserver/SampleOrders.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/UiDriver.h"

namespace devserver {
class DevServer;
}

namespace runner {

// Carries out the runner's commands, one line at a time, on the main thread,
// and writes what they print to `out`.
class CommandInterpreter {
public:
    explicit CommandInterpreter(std::ostream& out);

    // Runs one command line; false once it was `quit`. A line that is not a
    // command prints one line that says so, and the runner goes on.
    bool execute(const std::string& line);
    // The stand-in server the app talks to, for `received`; none with --settings.
    void setServer(devserver::DevServer* server) { server_ = server; }
    // The stand-in's shop that takes an order's voucher, for `use`; none with --settings.
    void setOrderTaking(devserver::SampleOrders::OrderTaking taking) { orderTaking_ = std::move(taking); }

private:
    // True, after saying so, when an alert or a sheet is in front of the screen.
    bool overlayInTheWay(const std::string& command);
    // Where a tap goes, read at its spot before it is sent.
    struct TapCourse {
        std::shared_ptr<platform::View> target;
        // Whether what the tap lands on acts on it.
        bool takesTaps = false;
        // The view the finger lands on: the target, one inside or holding it,
        // or one lying over it (a toast, the payment chooser's dimmed screen).
        std::shared_ptr<platform::View> landing;
        // Another view lying over the target that takes the tap in its place.
        std::shared_ptr<platform::View> takerInFront;
        // Whether the tap misses the target: it acts on nothing, or on a view in front.
        bool missesTarget() const { return !takesTaps || (takerInFront && target); }
    };
    TapCourse courseOf(const std::optional<platform::testing::UiDriver::TapSpot>& spot) const;
    void tap(const std::string& target);
    void tapClass(const std::string& argument);
    // Taps the view; one line says so when the tap lands on nothing that takes taps.
    bool tapSaying(const std::string& command, const std::shared_ptr<platform::View>& view);
    // One line when a tap (on `tapped`, as the line names it) misses its target:
    // it lands on a view that takes no taps, or another view lying over the
    // target takes it. `sent` tells whether the tap was made, or held back
    // because it would miss (back).
    void sayWhereTheTapWent(const std::string& command, const std::string& tapped, const TapCourse& course,
                            bool sent = true);
    // True, after saying so in one line, when a drag from `spot` (on
    // `dragged`, as the line names it) would land on a view lying over what
    // it drags; the drag is then not made.
    bool dragHeldBack(const std::string& command, const std::string& dragged,
                      const std::optional<platform::testing::UiDriver::TapSpot>& spot);
    void type(const std::string& text);
    void pressReturn();
    void back();
    void tab(const std::string& argument);
    void answer(const std::string& command, const std::string& button);
    void pull(const std::string& command);
    void wait(const std::string& argument);
    void defaults(const std::string& key);
    void events();
    void location(const std::string& argument);
    void push(const std::string& payload);
    void deviceToken(const std::string& argument);
    void login();
    void open(const std::string& className);
    void photo(const std::string& file);
    void scan(const std::string& text);
    void received(const std::string& path);
    void shot(const std::string& argument);
    void share(const std::string& argument);
    void openUrl(const std::string& argument);
    void link(const std::string& url);
    void pay(const std::string& argument);
    // Runs the app until the requests under way are answered (at most a while).
    void awaitConfirmation();
    void scroll(const std::string& argument);
    void swipe(const std::string& text);
    // The shop takes the order's voucher (or hands over its goods): a paid order becomes used.
    void use(const std::string& order);

    std::ostream& out_;
    devserver::DevServer* server_ = nullptr;
    devserver::SampleOrders::OrderTaking orderTaking_;
    platform::testing::UiDriver driver_;
    // Prints each confirmed payment, which no screen of the runner shows yet.
    platform::ObserverToken paymentObserver_;
};

} // namespace runner
