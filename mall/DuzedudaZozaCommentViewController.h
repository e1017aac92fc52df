#pragma once

#include <array>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "platform/ui/TextViewDelegate.h"

namespace platform {
class Button;
class FormRequest;
class Hud;
class Label;
class TextField;
class TextView;
} // namespace platform

// The review form of a shop or an ordered goods item, made from its layout
// "DuzedudaZozaCommentViewController": one to five stars, the spend per person
// and a text, posted to "Merchant/Comment/create". A good post announces
// "NotificationCommentSucceed" and closes the form; a refusal or a failure
// keeps the input so that it can be posted again.
class DuzedudaZozaCommentViewController : public BaseViewController, public platform::TextViewDelegate {
public:
    static constexpr const char* kLayoutName = "DuzedudaZozaCommentViewController";
    static constexpr const char* kCommentSucceedNotification = "NotificationCommentSucceed";
    static constexpr int kFirstStarTag = 100;
    // How far the form moves up while the review text is edited.
    static constexpr double kEditingLift = 100;
    // How long the server's message stays before it closes itself.
    static constexpr double kNoticeSeconds = 1.5;

    static std::shared_ptr<DuzedudaZozaCommentViewController> loadFromLayout();
    ~DuzedudaZozaCommentViewController() override;

    std::string className() const override { return "DuzedudaZozaCommentViewController"; }
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void handleStarLevelAction(platform::Button& star);
    void handlePublishCommentAction();

    void requestDataFromServerWithUrlStr(const std::string& urlStr);
    void requestFinished(platform::FormRequest& request);
    void requestFailed(platform::FormRequest& request);
    void parserDataWithDictionary(const nlohmann::json& reply, platform::FormRequest& request);

    bool textViewShouldBeginEditing(platform::TextView& view) override;
    bool textViewShouldEndEditing(platform::TextView& view) override;
    using platform::ViewController::view;
    // Moves the view down by `distance` (up for a negative one) in 0.5 s.
    void view(const std::shared_ptr<platform::View>& view, double removePlaceWithDistance);

    // Inputs, set before the push: the reviewed object's id and content type
    // ("1" a shop, "2" a goods item), the order of a goods review, and the
    // name the form shows.
    std::string commentID;
    std::string commentType;
    std::string orderID;
    std::string shopsName;

    bool isGraded = false;
    int grade = 0;
    std::string token;
    std::shared_ptr<platform::Hud> weakProgressHUD;

    std::shared_ptr<platform::Label> nameOptionLabel;
    std::shared_ptr<platform::Label> nameLabel;
    std::shared_ptr<platform::Label> starPromptLabel;
    std::array<std::shared_ptr<platform::Button>, 5> starLevelButtons;
    std::shared_ptr<platform::TextField> averagePriceTextField;
    std::shared_ptr<platform::TextView> commentContentTextView;
    std::shared_ptr<platform::Button> commentButton;

private:
    void hideProgress();
    void showNotice(const std::string& message);

    std::shared_ptr<platform::FormRequest> request_;
};
