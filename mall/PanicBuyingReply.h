#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mall/PanicBuyingModel.h"

// What the flash sale reads of a "Merchant/GrabProducts" reply: only "Data",
// whatever the code. The three times are kept as shown: a missing or null
// value keeps no time, a blank text stays as it came, any other value is
// shown the server's way (ServerTimeText). "TimeStamp" is kept as it came.
struct PanicBuyingReply {
    std::string startTime;
    std::string anotherStartTime;
    std::string endTime;
    nlohmann::json timeStamp;
    std::vector<std::shared_ptr<PanicBuyingModel>> goods;

    static PanicBuyingReply read(const nlohmann::json& reply);
};
