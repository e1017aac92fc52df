#pragma once

// The owner of an order detail's state button.
class OrdersDetailSectionHeaderViewDelegate {
public:
    virtual ~OrdersDetailSectionHeaderViewDelegate() = default;

    // The state button was pressed.
    virtual void pay() = 0;
};
