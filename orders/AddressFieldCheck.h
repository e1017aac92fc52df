#pragma once

#include <array>
#include <string>

// The check of the four fields of the address forms (consignee name, phone
// number, postal code, detailed address), in that order: the first field that
// is blank stops it, and so does a phone number that is not exactly eleven
// characters long. Each form names the fields with its own labels.
namespace AddressFieldCheck {

using Fields = std::array<std::string, 4>;

// The message of the alert for the first field that fails, with that field's
// label in front; empty when every field passes.
std::string messageFor(const Fields& values, const Fields& labels);

} // namespace AddressFieldCheck
