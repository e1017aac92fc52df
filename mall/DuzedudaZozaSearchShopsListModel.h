#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "core/BaseModel.h"

// One shop result of a mall search ("Merchant/QueryMerchantsNew"): the shop's
// id, picture address and name, its activity tags (codes between commas),
// its rating in whole stars, the spend per person in yuan, its address, its
// distance from the reader in metres, the address of its shop page and the
// reader's favourite flag. The favourites of the user centre fill it too.
class DuzedudaZozaSearchShopsListModel : public BaseModel {
public:
    nlohmann::json Idx;
    nlohmann::json Image;
    nlohmann::json Name;
    nlohmann::json ImageIco;
    nlohmann::json Grade;
    nlohmann::json AvgConsumption;
    nlohmann::json Address;
    nlohmann::json Distance;
    nlohmann::json Url;
    nlohmann::json IsCollect;

protected:
    nlohmann::json* slotForKey(std::string_view key) override;
};
