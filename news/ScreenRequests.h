#pragma once

#include <memory>
#include <vector>

namespace platform {
class FormRequest;
class Hud;
} // namespace platform

// The requests and the progress indicator of one screen. They end with the
// screen: its requests are cancelled (no reply reaches it) and its indicator
// goes, so neither outlives the screen that started them.
class ScreenRequests {
public:
    ScreenRequests() = default;
    ScreenRequests(const ScreenRequests&) = delete;
    ScreenRequests& operator=(const ScreenRequests&) = delete;
    ~ScreenRequests();

    // Keeps the request, to be cancelled when the screen goes.
    void add(const std::shared_ptr<platform::FormRequest>& request);
    // Shows "努力加载中..." as the screen's indicator, replacing any other.
    void showProgress();
    void hideProgress();
    bool showsProgress() const { return static_cast<bool>(progress_); }

private:
    std::vector<std::weak_ptr<platform::FormRequest>> requests_;
    std::shared_ptr<platform::Hud> progress_;
};
