/*
 * Declares the about screen controller with its layout name and display constants. Its public view
 * fields are filled by the layout builder during loadView and read by viewDidLoad.
 */
#pragma once

#include <memory>
#include <string>

#include "core/BaseViewController.h"

namespace platform {
class ImageView;
class Label;
} // namespace platform

// "关于我们": the app's name, its version, the support text and a picture.
class AboutUsViewController : public BaseViewController {
public:
    // loadView uses this key both to register and to load the builder.
    static constexpr const char* kLayoutName = "AboutUsViewController";
    static constexpr const char* kAppDisplayName = "霁川";
    static constexpr const char* kVersion = "3.2.01";

    std::string className() const override { return "AboutUsViewController"; }
    void loadView() override;
    void viewDidLoad() override;

    double previousX = 0;
    std::shared_ptr<platform::ImageView> bgImage;
    // loadView treats this field being unset as a failed layout load.
    std::shared_ptr<platform::Label> appNameTitle;
    std::shared_ptr<platform::Label> verTitle;
    std::shared_ptr<platform::Label> CompanyTitle;
    std::shared_ptr<platform::ImageView> DimensionImage;
};
