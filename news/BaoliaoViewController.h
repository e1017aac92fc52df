#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "platform/device/ImagePickerControllerDelegate.h"
#include "platform/graphics/Size.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/TextViewDelegate.h"

namespace platform {
class FormRequest;
class Image;
class ImagePickerController;
class ImageView;
class ScrollView;
class TextField;
class TextView;
class View;
} // namespace platform

// The news tip form: the sender's name, phone number, the tip's subject and
// text, and up to five photos from the camera or the album. A tip without
// photos goes to the server as a plain form; with photos they are written to
// the documents folder as PNG files and sent in the zip archive "baoliao.zip".
// A tip the server accepted is kept in the tip store and the form leaves.
class BaoliaoViewController : public BaseViewController,
                              public platform::TextFieldDelegate,
                              public platform::TextViewDelegate,
                              public platform::ActionSheetDelegate,
                              public platform::ImagePickerControllerDelegate {
public:
    static constexpr int kMaxPhotos = 5;
    // The question before an upload over mobile data, and the question before
    // abandoning the tip: the only alerts whose answer does more than close them.
    static constexpr int kMobileDataAlertTag = 100;
    static constexpr int kAbandonAlertTag = 101;
    // The tags of the three text fields and the text view, which choose how far
    // the form scrolls when one starts editing.
    static constexpr int kNameTag = 3000;
    static constexpr int kTelTag = 3001;
    static constexpr int kSubjectTag = 3002;
    static constexpr int kContentTag = 3003;

    std::string className() const override { return "BaoliaoViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The header's buttons and the two photo buttons.
    void closeView();
    void submitBaoliaoContentAction();
    void addCameraAction();
    void addAlbumPicAction();

    // Checks that the four texts are filled, shows the busy overlay and
    // prepares and sends the tip 0.75 s later.
    void uploadPic();
    void delayDoAction();
    // Rebuilds the thumbnail strip from imageArray and moves the form's lower
    // block down while photos show, up when the last one goes.
    void showSelectedImageArr();
    // A tap on a thumbnail opens the photo full size.
    void showBigPicAction(const platform::ImageView& thumbnail);
    // The image drawn into a new bitmap of exactly that size.
    static std::shared_ptr<platform::Image> imageWithImageSimple(const std::shared_ptr<platform::Image>& image,
                                                                 platform::Size size);
    static std::filesystem::path documentFolderPath();
    // Saves a camera photo to the phone's album; runs on a thread of its own.
    static void _saveImage(const std::shared_ptr<platform::Image>& image);
    // A tap beside the inputs ends editing.
    void handleTapFrom();
    void TextFiledResignFirstResponder();

    void textFieldDidBeginEditing(platform::TextField& field) override;
    bool textFieldShouldReturn(platform::TextField& field) override;
    void textViewDidBeginEditing(platform::TextView& view) override;
    bool textViewShouldEndEditing(platform::TextView& view) override;
    bool shouldChangeTextInRange(platform::TextView& view, platform::TextRange range,
                                 const std::string& replacement) override;
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int buttonIndex) override;
    void actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int buttonIndex) override;
    void didFinishPickingMedia(platform::ImagePickerController& picker, const platform::PickedMedia& media) override;
    void didCancel(platform::ImagePickerController& picker) override;

    bool isShowImage = false;
    // The picked photos, reduced, in the order picked; never more than five.
    std::vector<std::shared_ptr<platform::Image>> imageArray;
    std::shared_ptr<platform::ScrollView> picScrollView;
    std::shared_ptr<platform::TextView> baoliaoContent;
    std::shared_ptr<platform::TextField> baoliaoName;
    std::shared_ptr<platform::TextField> baoliaoTel;
    std::shared_ptr<platform::TextField> baoliaoSubject;
    std::shared_ptr<platform::View> contentView;
    std::shared_ptr<platform::ScrollView> mainScrollView;
    // The picker last opened from the camera's action sheet.
    std::shared_ptr<platform::ImagePickerController> imagePickerController;

private:
    // What one upload sent: the texts as typed and the photo files written for it.
    struct Submission {
        std::string name;
        std::string tel;
        std::string subject;
        std::string content;
        std::vector<std::filesystem::path> photoPaths;
    };

    void loadLayout();
    void addInput(const std::shared_ptr<platform::View>& input, int tag);
    void presentPicker(std::shared_ptr<platform::ImagePickerController> picker);
    void showTooManyPhotos();
    void scrollToInput(double y);
    // Writes each photo as a new PNG file; nothing when one cannot be written.
    std::optional<std::vector<std::filesystem::path>> writePhotos();
    void requestBaoliaoFinished(const Submission& submission, platform::FormRequest& request);
    void requestBaoliaoFailed(const Submission& submission, platform::FormRequest& request);
    // The tip was not sent: the form stays as it is, its photo files go.
    void notSent(const Submission& submission);
};
