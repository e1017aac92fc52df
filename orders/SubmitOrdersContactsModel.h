#pragma once

#include "orders/UserAddress.h"

// A consignee of an order form, or the delivery address of an order; a form
// that has no consignee yet holds one with every field unset.
class SubmitOrdersContactsModel : public UserAddress {};
