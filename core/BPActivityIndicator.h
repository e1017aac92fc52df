#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace platform {
class ActivityIndicator;
class Label;
class Timer;
} // namespace platform

// A shared spinner-and-message overlay: a dark rounded square in the middle of
// the key window with a turning spinner, an optional large centre message and
// a smaller message below it. There is one at a time; hiding it drops it, so
// the next currentIndicator() makes a new one.
class BPActivityIndicator : public platform::View {
public:
    static constexpr double kSide = 120;
    static constexpr double kHideDelay = 0.6;

    // The shared overlay, made (invisible) when there is none.
    static std::shared_ptr<BPActivityIndicator> currentIndicator();

    BPActivityIndicator();
    ~BPActivityIndicator() override;
    std::string className() const override { return "BPActivityIndicator"; }

    // Adds the overlay to the key window when it is not there, cancels a
    // pending hide and fades it in over 0.3 s.
    void show();
    // Cancels a pending hide and brings the overlay to full opacity over 0.1 s.
    void persist();
    // Hides the overlay at once, cancels a display still pending, and drops it.
    void hide();
    void hideAfterDelay();

    // Shows `text` as the sub message on the next turn of the run loop, unless
    // the overlay is hidden first.
    void displayActivity(const std::string& text);
    // A tick with `text` below it, hidden after kHideDelay.
    void displayCompleted(const std::string& text);

    // No text removes the message.
    void setCenterMessage(const std::optional<std::string>& text);
    void setSubMessage(const std::optional<std::string>& text);
    // Adds a turning spinner while a display is pending.
    void showSpinner();
    // Turns the overlay to the device's orientation.
    void setProperRotation(bool animated = true);

    const std::shared_ptr<platform::Label>& centerMessageLabel() const { return centerMessageLabel_; }
    const std::shared_ptr<platform::Label>& subMessageLabel() const { return subMessageLabel_; }
    const std::shared_ptr<platform::ActivityIndicator>& spinner() const { return spinner_; }

private:
    // Whether a display asked for with displayActivity is still to be shown;
    // shared by every overlay, as a hide cancels the display of any.
    static bool& displayPending();
    static std::shared_ptr<BPActivityIndicator>& shared();
    void cancelPendingHide();
    // persist() when the overlay is already in a view, else show().
    void appear();

    std::shared_ptr<platform::Label> centerMessageLabel_;
    std::shared_ptr<platform::Label> subMessageLabel_;
    std::shared_ptr<platform::ActivityIndicator> spinner_;
    std::shared_ptr<platform::Timer> hideTimer_;
};
