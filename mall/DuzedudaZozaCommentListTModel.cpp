/*
 * Maps the seven reply keys of a review onto the members that hold them, for filling a record from
 * JSON.
 */
#include "mall/DuzedudaZozaCommentListTModel.h"

#include <array>

nlohmann::json* DuzedudaZozaCommentListTModel::slotForKey(std::string_view key)
{
    // Each key pairs with its member, and slotIn looks the key up in this table.
    static constexpr std::array<KeyEntry<DuzedudaZozaCommentListTModel>, 7> keys{{
        {"Image", &DuzedudaZozaCommentListTModel::Image},
        {"UserName", &DuzedudaZozaCommentListTModel::UserName},
        {"UserIdx", &DuzedudaZozaCommentListTModel::UserIdx},
        {"Value", &DuzedudaZozaCommentListTModel::Value},
        {"Expense", &DuzedudaZozaCommentListTModel::Expense},
        {"PostDate", &DuzedudaZozaCommentListTModel::PostDate},
        {"Detail", &DuzedudaZozaCommentListTModel::Detail},
    }};
    return slotIn(*this, keys, key);
}
