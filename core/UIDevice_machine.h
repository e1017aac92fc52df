#pragma once

#include <string>

// The phone's hardware model identifier, such as "iPhone8,1".
namespace UIDevice_machine {

std::string machine();

} // namespace UIDevice_machine
