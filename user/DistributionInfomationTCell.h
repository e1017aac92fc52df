#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class SubmitOrdersContactsModel;

namespace platform {
class Label;
}

// The delivery row of the exchange-success page: the caption "配送信息", the
// consignee's name and phone, and the address below them.
class DistributionInfomationTCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "DistributionInfomationTCell";

    DistributionInfomationTCell();
    std::string className() const override { return "DistributionInfomationTCell"; }

    void setModel(std::shared_ptr<SubmitOrdersContactsModel> model);

    std::shared_ptr<platform::Label> keyLabel;
    std::shared_ptr<platform::Label> contactLabel;
    std::shared_ptr<platform::Label> addressLabel;
    std::shared_ptr<SubmitOrdersContactsModel> model;
};
