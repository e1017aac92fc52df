#pragma once

#include "core/BaseModel.h"

// Base of the order records: filled by key from one order object of a reply,
// as every key-filled record is.
class BaseMod : public BaseModel {};
