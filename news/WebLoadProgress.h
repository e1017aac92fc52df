#pragma once

#include <memory>

namespace platform {
class Hud;
class View;
} // namespace platform

// The progress overlay of a web screen: shown over the screen while a page
// loads, gone when the load ends either way.
class WebLoadProgress {
public:
    void show(const std::shared_ptr<platform::View>& view);
    void hide();

private:
    std::shared_ptr<platform::Hud> hud_;
};
