#pragma once

#include "platform/ui/IndexPath.h"

// The owner of the order list's rows.
class OrdersClassifyCellDelegate {
public:
    virtual ~OrdersClassifyCellDelegate() = default;

    // A row's option button: pay (state 0) or comment (state 2) the order at
    // `indexPath`.
    virtual void optionAction(int orderStatus, const platform::IndexPath& indexPath) = 0;
};
