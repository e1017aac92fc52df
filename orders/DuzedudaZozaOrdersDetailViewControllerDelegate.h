#pragma once

#include <memory>

class OrdersClassifyModel;

// What the mall order detail tells the screen that opened it (the order list)
// when it changed the order, so that the list can load its orders again.
class DuzedudaZozaOrdersDetailViewControllerDelegate {
public:
    virtual ~DuzedudaZozaOrdersDetailViewControllerDelegate() = default;

    // The detail is being left after a payment or a comment.
    virtual void passTheStateOfPayment(bool paid, bool commented, const std::shared_ptr<OrdersClassifyModel>& model) = 0;
    // The order was closed after a refused prepayment.
    virtual void passTheStateOfNonPaymentStateChanged(bool closed) = 0;
    // The server accepted a refund request.
    virtual void passTheStateOfUnusedStateChanged(bool refundAsked) = 0;
};
