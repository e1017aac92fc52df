#pragma once

#include "orders/UserAddress.h"

// One address of the user's address list.
class AddressesListTModel : public UserAddress {};
