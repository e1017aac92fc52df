#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform {
class ActivityIndicator;
class Label;
} // namespace platform

// A "loading" footer for the end of a list: a spinner beside a text.
class LoadFootView : public platform::View {
public:
    explicit LoadFootView(const platform::Rect& frame);
    std::string className() const override { return "LoadFootView"; }

    // Starts the spinner and shows the loading text.
    void startLoading();
    // Stops the spinner; the text stays.
    void stopLoading();
    // Whether the spinner turns.
    bool isLoading() const;

    const std::shared_ptr<platform::Label>& tipView() const { return tipView_; }

private:
    std::shared_ptr<platform::ActivityIndicator> spinner_;
    std::shared_ptr<platform::Label> tipView_;
};
