#pragma once

#include <string>

#include "core/BaseViewController.h"
#include "core/InviteCodeScreen.h"

// The invitation-code screen; after a registration its tag is "注 册" and it
// offers a skip button.
class InviteCodeViewController : public BaseViewController, public InviteCodeScreen {
public:
    std::string className() const override { return "InviteCodeViewController"; }

    void setStrTag(std::string tag) override { strTag_ = std::move(tag); }
    const std::string& strTag() const { return strTag_; }

private:
    std::string strTag_;
};
