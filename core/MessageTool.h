#pragma once

#include <memory>
#include <string>

namespace platform {
class Hud;
class View;
class Window;
} // namespace platform

// Messages and progress for every screen: a short text toast, hidden after
// 1 s, and a progress indicator that its caller hides. Both draw on one
// message overlay, which every new toast or indicator replaces at once.
class MessageTool {
public:
    static MessageTool& shareInstance();

    // A toast on the top-most window (or the given view). The flag does not
    // change the look: callers pass true for failures and successes alike.
    static void showMessage(const std::string& text, bool isError);
    static void showMessage(const std::string& text, const std::shared_ptr<platform::View>& view, bool isError);
    // A progress indicator with the text on the top-most window (or the given
    // view); the caller keeps it and hides it when its request ends.
    static std::shared_ptr<platform::Hud> showProcessMessage(const std::string& text);
    static std::shared_ptr<platform::Hud> showProcessMessage(const std::string& text,
                                                             const std::shared_ptr<platform::View>& view);

    void buildMessage(const std::string& text, bool isError);
    void buildMessage(const std::string& text, const std::shared_ptr<platform::View>& view, bool isError);
    std::shared_ptr<platform::Hud> buildProcessMessage(const std::string& text);
    std::shared_ptr<platform::Hud> buildProcessMessage(const std::string& text,
                                                       const std::shared_ptr<platform::View>& view);

    // The key window, unless a later window of the application lies strictly
    // higher: among equal levels the key window, then the earliest, wins.
    std::shared_ptr<platform::Window> getTopWindow() const;
    // The toast's show step, with its hide 1 s later, and that hide step,
    // which hides `toast` only while it is still the current overlay.
    void showDuration();
    void hidden(const std::weak_ptr<platform::Hud>& toast);

    // Forgets the message overlay, as the end of the process does (tests, benchmarks).
    static void reset();

private:
    MessageTool() = default;

    // Removes the current overlay at once and puts a new one on `view`.
    std::shared_ptr<platform::Hud> replaceOverlay(const std::shared_ptr<platform::View>& view);

    std::shared_ptr<platform::Hud> current_;
};
