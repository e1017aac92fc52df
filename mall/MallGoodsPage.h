#pragma once

#include <memory>

class BaseModel;
class DuzedudaZozaGoodsDetailViewController;

// The goods page of a goods record of a mall list (any record with the goods
// keys "Url", "IsCollect", "ProductId", "Title" and "Image"), opened from a
// mall list.
class MallGoodsPage {
public:
    static std::shared_ptr<DuzedudaZozaGoodsDetailViewController> forRecord(const BaseModel& record);
};
