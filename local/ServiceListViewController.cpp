#include "local/ServiceListViewController.h"

#include <any>
#include <vector>

#include "core/ClassifiyBean.h"
#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "news/ListBar.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Device.h"

namespace {
constexpr double kBarTop = 64;
constexpr double kBarHeight = 35;
} // namespace

void ServiceListViewController::requestServiceClassifyFinished(platform::FormRequest& request)
{
    using Columns = std::vector<std::shared_ptr<ClassifiyBean>>;
    ParseResultBean result = ConnectionManager::parseClassifiyArr(request.responseString());
    const auto* columns = std::any_cast<Columns>(&result.resultData);
    auto& common = CommonInstance::instance();
    common.newsTitleArray = columns ? *columns : Columns{};

    auto titles = std::make_shared<std::vector<std::string>>();
    for (const auto& column : common.newsTitleArray)
        titles->push_back(column->classifyName);
    if (listBar_)
        listBar_->removeFromSuperview();
    listBar_ = std::make_shared<ListBar>(
        platform::Rect{0, kBarTop, platform::Device::screenSize().width, kBarHeight});
    listBar_->setVisibleItemList(titles);
    view()->addSubview(listBar_);
}
