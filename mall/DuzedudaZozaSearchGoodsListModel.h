#pragma once

#include "mall/RecommendModel.h"

// One goods result of a mall search ("Merchant/QueryProductsSeach"), with the
// goods keys of the mall lists; shown by the goods tile.
class DuzedudaZozaSearchGoodsListModel : public RecommendModel {
};
