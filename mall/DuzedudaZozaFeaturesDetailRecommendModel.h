#pragma once

#include "mall/RecommendModel.h"

// Goods of a mall subject, with the goods keys of the mall lists.
class DuzedudaZozaFeaturesDetailRecommendModel : public RecommendModel {
};
