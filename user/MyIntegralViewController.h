#pragma once

#include <memory>
#include <string>

#include "core/BaseViewController.h"

namespace platform {
class ImageView;
class Label;
class View;
} // namespace platform

// "我的vu": the signed-in reader's coin balance, as the opener gives it, with
// two areas: the tasks page and the coin store. Its view comes from the bundle
// layout of its own name. It never asks the server.
class MyIntegralViewController : public BaseViewController {
public:
    static constexpr const char* kLayoutName = "MyIntegralViewController";

    std::string className() const override { return "MyIntegralViewController"; }

    void loadView() override;
    void viewDidLoad() override;

    // The tasks page of the reader.
    void taskViewAction();
    // Pushes a new coin store.
    void mallViewAction();

    std::shared_ptr<platform::Label> IntegralLib;
    std::shared_ptr<platform::View> taskView;
    std::shared_ptr<platform::View> mallView;
    // Set by the opener: the reader's user id and coin balance.
    std::string userIdx;
    std::string integralStr;
    // Image views of the layout, owned by its views.
    std::weak_ptr<platform::ImageView> IntegralImgView;
    std::weak_ptr<platform::ImageView> taskImgView;
    std::weak_ptr<platform::ImageView> mallImgView;

private:
    void push(const std::shared_ptr<platform::ViewController>& screen);
};
