#pragma once

#include <memory>
#include <string>

#include "core/BaseViewController.h"

class ListBar;

namespace platform {
class FormRequest;
}

// A service's list of tabs under a channel bar.
class ServiceListViewController : public BaseViewController {
public:
    std::string className() const override { return "ServiceListViewController"; }

    // The service's tab list: it replaces the channel list of the shared state
    // for the rest of the process (the news home read its channels when it was
    // built), and its names become the titles of the screen's channel bar.
    void requestServiceClassifyFinished(platform::FormRequest& request);

    const std::shared_ptr<ListBar>& listBar() const { return listBar_; }

private:
    std::shared_ptr<ListBar> listBar_;
};
