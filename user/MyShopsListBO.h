#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

class DuzedudaZozaSearchShopsListModel;

// Turns the lists of the reader's favourite shops and goods into the mall's
// shop records, one per object of the list, in order. A goods item fills the
// id, name, picture, price and page address from its own keys; an entry that
// is no object, and a list that is no list, give nothing.
class MyShopsListBO {
public:
    using Records = std::vector<std::shared_ptr<DuzedudaZozaSearchShopsListModel>>;

    static Records getMyShopsListData(const nlohmann::json& shops);
    static Records getMyGoodsListData(const nlohmann::json& goods);
};
