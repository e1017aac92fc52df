/*
 * Lets the shop result be filled from a JSON object. The base class asks slotForKey for the member
 * that belongs to a reply key, and slotIn searches the ten-entry table below for it.
 */
#include "mall/DuzedudaZozaSearchShopsListModel.h"

#include <array>

nlohmann::json* DuzedudaZozaSearchShopsListModel::slotForKey(std::string_view key)
{
    // The table is built once and shared by every instance. Its key strings are what slotIn
    // compares the incoming key against, so a renamed server key must be renamed here too.
    static constexpr std::array<KeyEntry<DuzedudaZozaSearchShopsListModel>, 10> keys{{
        {"Idx", &DuzedudaZozaSearchShopsListModel::Idx},
        {"Image", &DuzedudaZozaSearchShopsListModel::Image},
        {"Name", &DuzedudaZozaSearchShopsListModel::Name},
        {"ImageIco", &DuzedudaZozaSearchShopsListModel::ImageIco},
        {"Grade", &DuzedudaZozaSearchShopsListModel::Grade},
        {"AvgConsumption", &DuzedudaZozaSearchShopsListModel::AvgConsumption},
        {"Address", &DuzedudaZozaSearchShopsListModel::Address},
        {"Distance", &DuzedudaZozaSearchShopsListModel::Distance},
        {"Url", &DuzedudaZozaSearchShopsListModel::Url},
        {"IsCollect", &DuzedudaZozaSearchShopsListModel::IsCollect},
    }};
    return slotIn(*this, keys, key);
}
