/*
 * A form for sending a news tip: name, phone, subject, text and up to kMaxPhotos photos, posted as
 * a form request with the photos zipped into one archive. loadLayout places the views on the root
 * view, and viewDidLoad moves all but the header, the body and the background into the scrolling
 * body. Submitting checks the login, asks before using mobile data, then uploadPic checks the
 * fields and shows a progress overlay, and after kSendDelay delayDoAction writes the photo files
 * and the archive and starts the request. Only a 2xx reply stores the tip locally and closes the
 * form; every other outcome deletes that try's photo files and keeps the form. Picked photos are
 * reduced and shown in a thumbnail strip whose appearance moves the lower block down.
 */
#include "news/BaoliaoViewController.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <system_error>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/LoginViewController.h"
#include "core/MessageTool.h"
#include "core/RQAppDelegate.h"
#include "core/StringUtils.h"
#include "core/UIImage_UIImageExtras.h"
#include "news/DiscloseNewsInfoDao.h"
#include "news/ShowBigPicViewController.h"
#include "news/TipPhotoArchive.h"
#include "platform/device/ImagePickerController.h"
#include "platform/device/PhotoAlbum.h"
#include "platform/foundation/AppPaths.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Reachability.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace fs = std::filesystem;
using platform::Color;
using platform::Rect;

namespace {

// The views of the layout that stay where they are when the rest moves into
// the scrolling body: the header, the body itself and the background.
constexpr int kHeaderTag = 100;
// viewDidLoad uses these tags to leave the body and the background on the root view.
constexpr int kBodyTag = 101;
constexpr int kBackgroundTag = 2000;

// The lower block moves up this far at load, and down this far while photos show.
constexpr double kLoadShift = 65;
// contentView starts at y 120, sits at 55 after loading, and moves to 130 while at least one photo
// shows.
constexpr double kStripShift = 75;
constexpr double kStripAnimation = 0.35;
// The strip scrolls to its end once its content is wider than this.
constexpr double kStripWidth = 280;
// Each thumbnail is 61 points wide, with a 7-point gap to the next.
constexpr double kThumbnailStep = 68;
// The form was laid out for a 320-point-wide phone: its body and the area it
// keeps in view are that wide.
constexpr double kFormWidth = 320;
// The send starts this many seconds after the overlay is shown.
constexpr double kSendDelay = 0.75;

constexpr const char* kArchiveName = "baoliao.zip";
constexpr const char* kSentFailed = "报料失败!";

enum class FileWrite { Written, Taken, Failed };

// Writes a new file, never over an existing one: a taken name answers Taken.
// A write that fails leaves no file behind.
FileWrite writeNewFile(const fs::path& path, const std::string& bytes)
{
    // The "x" mode creates the file only if it does not yet exist; an existing name fails with
    // EEXIST.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file)
        return errno == EEXIST ? FileWrite::Taken : FileWrite::Failed;
    bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close is checked as well, since buffered bytes can fail to reach the file at close.
    whole = std::fclose(file) == 0 && whole;
    if (!whole) {
        std::error_code ignored;
        // A partly written file is removed, so a failed write leaves nothing behind.
        fs::remove(path, ignored);
        return FileWrite::Failed;
    }
    return FileWrite::Written;
}

void showNotice(const std::string& message)
{
    std::make_shared<platform::AlertView>("温馨提示", message, std::weak_ptr<platform::AlertViewDelegate>{}, "确定",
                                          std::vector<std::string>{})
        ->show();
}

// A button of the form whose tap calls `action` on the form while it lives.
std::shared_ptr<platform::Button> titledButton(const Rect& frame, const std::string& title, const Color& background,
                                               BaoliaoViewController* form, void (BaoliaoViewController::*action)())
{
    auto button = std::make_shared<platform::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(Color::white());
    button->setBackgroundColor(background);
    button->addAction(platform::ControlEvent::TouchUpInside,
                      [call = platform::weakCall(form, action)](platform::Control&) { call(); });
    return button;
}

} // namespace

void BaoliaoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    loadLayout();
    baoliaoContent->setPlaceholder("报料内容");
    // No request from an earlier load stays in requestArray.
    requestArray.clear();

    // Everything but the header, the body and the background scrolls with the body.
    auto root = view();
    std::vector<std::shared_ptr<platform::View>> moving;
    for (const auto& subview : root->subviews()) {
        const int tag = subview->tag();
        if (tag != kHeaderTag && tag != kBodyTag && tag != kBackgroundTag)
            moving.push_back(subview);
    }
    // The views are collected before any is moved, so reparenting does not change the list being
    // walked.
    for (const auto& subview : moving)
        mainScrollView->addSubview(subview);

    // The body scrolls 200 points past a screen's height, which leaves room for the scrolls made
    // while editing.
    mainScrollView->setContentSize({kFormWidth, platform::Device::screenSize().height + 200});
    Rect frame = contentView->frame();
    // contentView moves from y 120 to y 55.
    frame.y -= kLoadShift;
    contentView->setFrame(frame);

    // A tap anywhere on the form ends editing.
    root->addGestureRecognizer(std::make_shared<platform::TapGestureRecognizer>(
        [call = platform::weakCall(this, &BaoliaoViewController::handleTapFrom)](auto&) { call(); }));
}

void BaoliaoViewController::loadLayout()
{
    const platform::Size screen = platform::Device::screenSize();
    const double width = screen.width;
    const Color theme = RQAppDelegate::getChooseColor();
    auto root = view();
    root->setBackgroundColor(Color::rgb255(240, 240, 240));

    // The header is 64 points tall, and the body starts right below it.
    auto header = std::make_shared<platform::View>(Rect{0, 0, width, 64});
    header->setTag(kHeaderTag);
    header->setBackgroundColor(theme);
    auto title = std::make_shared<platform::Label>(Rect{60, 27, width - 120, 30});
    title->setText("我要报料");
    title->setTextColor(Color::white());
    title->setTextAlignment(platform::TextAlignment::Center);
    header->addSubview(title);
    header->addSubview(titledButton(Rect{5, 27, 50, 30}, "关闭", Color::clear(), this, &BaoliaoViewController::closeView));
    header->addSubview(titledButton(Rect{width - 55, 27, 50, 30}, "提交", Color::clear(), this,
                                    &BaoliaoViewController::submitBaoliaoContentAction));

    mainScrollView = std::make_shared<platform::ScrollView>(Rect{0, 64, width, screen.height - 64});
    mainScrollView->setTag(kBodyTag);
    root->addSubview(mainScrollView);
    // The header is added after the body, so it draws above it.
    root->addSubview(header);

    // The rest of the layout lies on the screen's view in the body's
    // coordinates; loading moves it into the body.
    const double half = (width - 30) / 2;
    root->addSubview(titledButton(Rect{10, 10, half, 36}, "拍照上传", theme, this, &BaoliaoViewController::addCameraAction));
    root->addSubview(
        titledButton(Rect{20 + half, 10, half, 36}, "相册选取", theme, this, &BaoliaoViewController::addAlbumPicAction));

    picScrollView = std::make_shared<platform::ScrollView>(Rect{20, 60, kStripWidth, 61});
    picScrollView->setShowsHorizontalScrollIndicator(false);
    root->addSubview(picScrollView);

    contentView = std::make_shared<platform::View>(Rect{0, 120, width, 370});
    contentView->setBackgroundColor(Color::rgb255(240, 240, 240));
    root->addSubview(contentView);

    const double inputWidth = width - 20;
    baoliaoName = std::make_shared<platform::TextField>(Rect{10, 10, inputWidth, 36});
    baoliaoName->setPlaceholder("姓名");
    addInput(baoliaoName, kNameTag);
    baoliaoTel = std::make_shared<platform::TextField>(Rect{10, 56, inputWidth, 36});
    baoliaoTel->setPlaceholder("联系电话");
    baoliaoTel->setKeyboardType(platform::KeyboardType::PhonePad);
    addInput(baoliaoTel, kTelTag);
    baoliaoSubject = std::make_shared<platform::TextField>(Rect{10, 102, inputWidth, 36});
    baoliaoSubject->setPlaceholder("报料标题");
    addInput(baoliaoSubject, kSubjectTag);
    baoliaoContent = std::make_shared<platform::TextView>(Rect{10, 148, inputWidth, 200});
    baoliaoContent->setFont(platform::Font::system(15));
    baoliaoContent->setTextDelegate(sharedAs<platform::TextViewDelegate>());
    // Only the text view gets its delegate here; addInput gives the text fields theirs.
    addInput(baoliaoContent, kContentTag);
}

void BaoliaoViewController::addInput(const std::shared_ptr<platform::View>& input, int tag)
{
    input->setTag(tag);
    input->setBackgroundColor(Color::white());
    // The text view is not a TextField, so border, font and delegate are set here only for the
    // three text fields.
    if (auto field = std::dynamic_pointer_cast<platform::TextField>(input)) {
        field->setBorderStyle(platform::TextBorderStyle::RoundedRect);
        field->setFont(platform::Font::system(15));
        field->setDelegate(sharedAs<platform::TextFieldDelegate>());
    }
    contentView->addSubview(input);
}

void BaoliaoViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The form draws its own header, so the navigation bar hides while it shows and comes back as
    // it leaves.
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(true, animated);
}

void BaoliaoViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(false, animated);
}

void BaoliaoViewController::closeView()
{
    auto alert = std::make_shared<platform::AlertView>("温馨提示", "确定取消报料?",
                                                       sharedAs<platform::AlertViewDelegate>(), "是",
                                                       std::vector<std::string>{"否"});
    // The tag tells alertViewClickedButtonAtIndex which question was answered.
    alert->setTag(kAbandonAlertTag);
    alert->show();
}

void BaoliaoViewController::submitBaoliaoContentAction()
{
    // A reader who is not logged in gets the login screen, and the tip waits for another tap on
    // submit.
    if (!CommonInstance::instance().isLogin) {
        if (auto stack = navigationController())
            stack->pushViewController(std::make_shared<LoginViewController>(), true);
        return;
    }
    // On mobile data the send waits for the question; its "确定" calls uploadPic directly.
    if (ConnectionManager::checkNetwork() == platform::Reachability::kViaMobile) {
        auto alert = std::make_shared<platform::AlertView>(
            "温馨提示", "当前为2G/3G网络，需要耗费较多流量，确定需要上传吗?", sharedAs<platform::AlertViewDelegate>(),
            "确定", std::vector<std::string>{"取消"});
        alert->setTag(kMobileDataAlertTag);
        alert->show();
        return;
    }
    uploadPic();
}

void BaoliaoViewController::uploadPic()
{
    // Blanks count as filled: only an empty input is refused.
    if (baoliaoName->text().empty() || baoliaoTel->text().empty() || baoliaoSubject->text().empty() ||
        baoliaoContent->text().empty()) {
        showNotice("内容请填写完整!");
        return;
    }
    CommonInstance::showHUD("");
    // The timer calls the form only while it lives, so a form closed within the delay sends
    // nothing.
    platform::Timer::scheduled(kSendDelay, false, platform::weakCall(this, &BaoliaoViewController::delayDoAction));
}

std::optional<std::vector<fs::path>> BaoliaoViewController::writePhotos()
{
    // The launch counter names the files. It can go back (a rating answer
    // resets it), so a name already taken is skipped for the next free index:
    // a stored tip's photos are never overwritten by a later tip's.
    const long long launch = platform::UserDefaults::standard().integerForKey("iRate");
    std::vector<fs::path> written;
    // The index runs across all photos. If launch is 7 and baoliaoImageName7-0.png exists, the
    // first photo becomes 7-1 and the second 7-2.
    int index = 0;
    for (const auto& photo : imageArray) {
        const std::string png = photo->pngData();
        FileWrite outcome = FileWrite::Failed;
        // A photo with no PNG data skips the loop with outcome Failed, which fails the whole
        // batch.
        while (!png.empty()) {
            const fs::path path = documentFolderPath() / ("baoliaoImageName" + std::to_string(launch) + "-" +
                                                          std::to_string(index++) + ".png");
            outcome = writeNewFile(path, png);
            if (outcome == FileWrite::Written)
                written.push_back(path);
            if (outcome != FileWrite::Taken)
                break;
        }
        // One failed photo removes the files this call has already written, so no partial set is
        // left.
        if (outcome != FileWrite::Written) {
            std::error_code ignored;
            for (const auto& path : written)
                fs::remove(path, ignored);
            return std::nullopt;
        }
    }
    return written;
}

void BaoliaoViewController::delayDoAction()
{
    // The fields are read when the send starts, after the delay.
    Submission submission{baoliaoName->text(), baoliaoTel->text(), baoliaoSubject->text(), baoliaoContent->text(), {}};
    // Every send reuses the same archive name, so each send's archive replaces the last one.
    const fs::path archive = documentFolderPath() / kArchiveName;
    if (!imageArray.empty()) {
        // Every photo file and the archive must be whole, or nothing is sent.
        // The reader is then told "报料失败!" and keeps the form, as after a
        // failed send, rather than seeing the overlay just go: a tip that
        // silently did not go would pass for sent.
        auto written = writePhotos();
        if (written)
            submission.photoPaths = std::move(*written);
        // When the archive cannot be written, notSent removes the photo files that were written.
        if (!written || !TipPhotoArchive::write(archive, submission.photoPaths)) {
            CommonInstance::removeHUDForSuccess();
            notSent(submission);
            return;
        }
    }

    auto request = ConnectionManager::getFormDataRequest(platform::Bundle::localizedString("AppApplyArticle"));
    requestArray.push_back(request);
    request->setRequestMethod("POST");
    request->addPostValue("Nid", platform::Settings::value("NewspaperGroupIdx"));
    request->addPostValue("UserName", submission.name);
    request->addPostValue("Tel", submission.tel);
    request->addPostValue("Subject", submission.subject);
    request->addPostValue("Detail", submission.content);
    request->addPostValue("Uid", std::to_string(CommonInstance::instance().userBean.userId));
    // The archive is attached only when there are photos; a text-only tip posts the fields alone.
    if (!submission.photoPaths.empty())
        request->addFile(archive.string(), kArchiveName, "application/zip", "ZipFile");
    request->setDelegate(weak_from_this());
    // Each callback carries its own copy of the submission, so the photo paths reach the result
    // handler.
    request->onFinished = platform::weakCall(this, &BaoliaoViewController::requestBaoliaoFinished, submission);
    request->onFailed = platform::weakCall(this, &BaoliaoViewController::requestBaoliaoFailed, submission);
    request->startAsynchronous();
}

void BaoliaoViewController::requestBaoliaoFinished(const Submission& submission, platform::FormRequest& request)
{
    CommonInstance::removeHUDForSuccess();
    // Only a 2xx reply means the server took the tip; anything else keeps the
    // form for another try and stores nothing.
    const int status = request.responseStatusCode();
    if (status < 200 || status > 299) {
        notSent(submission);
        return;
    }

    DiscloseNewsInfo info;
    info.discloseId = StringUtils::createUUID();
    info.name = StringUtils::trim(submission.name);
    info.photonumber = StringUtils::trim(submission.tel);
    info.title = StringUtils::trim(submission.subject);
    info.content = StringUtils::trim(submission.content);
    info.publishDateTime = StringUtils::getDateString(platform::Clock::now(), std::nullopt);
    // The first five photo paths fill image1 to image5 in order; a slot with no photo gets an
    // empty string.
    std::optional<std::string> DiscloseNewsInfo::*const slots[] = {&DiscloseNewsInfo::image1, &DiscloseNewsInfo::image2,
                                                                   &DiscloseNewsInfo::image3, &DiscloseNewsInfo::image4,
                                                                   &DiscloseNewsInfo::image5};
    // With two photos, image1 and image2 hold their paths and image3 to image5 stay empty.
    for (std::size_t k = 0; k < std::size(slots); ++k)
        info.*slots[k] = k < submission.photoPaths.size() ? submission.photoPaths[k].string() : "";
    info.image6 = "";
    // The tip was sent: a store that cannot keep it does not make it unsent.
    DiscloseNewsInfoDao().addDiscloseWithDto(info);

    MessageTool::showMessage("报料成功!", true);
    // Only a tip that was sent closes the form.
    if (auto stack = navigationController())
        stack->popViewControllerAnimated(true);
}

void BaoliaoViewController::requestBaoliaoFailed(const Submission& submission, platform::FormRequest&)
{
    // A network failure removes the overlay in its own way before the shared failure path runs.
    CommonInstance::removeHUDForNetWorkDisable();
    notSent(submission);
}

void BaoliaoViewController::notSent(const Submission& submission)
{
    // The photo files of a tip that was not sent belong to no stored tip; the
    // next try writes its own.
    std::error_code ignored;
    for (const auto& path : submission.photoPaths)
        fs::remove(path, ignored);
    // "报料失败!" is shown on every failure path, the file and archive writes included.
    MessageTool::showMessage(kSentFailed, true);
}

void BaoliaoViewController::alertViewClickedButtonAtIndex(platform::AlertView& alert, int buttonIndex)
{
    // Only the first button of the two questions acts; the notices' "确定"
    // only closes them.
    if (buttonIndex != 0)
        return;
    // Index 0 is "确定" for the mobile-data question and "是" for the abandon question.
    if (alert.tag() == kMobileDataAlertTag) {
        uploadPic();
    } else if (alert.tag() == kAbandonAlertTag) {
        if (auto stack = navigationController())
            stack->popViewControllerAnimated(true);
    }
}

void BaoliaoViewController::addAlbumPicAction()
{
    // The limit is checked before a picker opens, and again when a photo comes back.
    if (imageArray.size() >= kMaxPhotos) {
        showTooManyPhotos();
        return;
    }
    auto picker = std::make_shared<platform::ImagePickerController>();
    picker->setSourceType(platform::ImagePickerSource::PhotoLibrary);
    picker->setAllowsEditing(true);
    presentPicker(picker);
}

void BaoliaoViewController::addCameraAction()
{
    if (imageArray.size() >= kMaxPhotos) {
        showTooManyPhotos();
        return;
    }
    auto sheet = std::make_shared<platform::ActionSheet>("选择:", sharedAs<platform::ActionSheetDelegate>(), "取消", "",
                                                         std::vector<std::string>{"拍照", "选择图片"});
    sheet->showInView(view());
}

void BaoliaoViewController::actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int buttonIndex)
{
    // A negative index, like the cancel button, picks nothing.
    if (buttonIndex == sheet.cancelButtonIndex() || buttonIndex < 0)
        return;
    auto picker = std::make_shared<platform::ImagePickerController>();
    picker->setAllowsEditing(false);
    if (buttonIndex == 0) {
        if (!platform::ImagePickerController::isSourceTypeAvailable(platform::ImagePickerSource::Camera)) {
            showNotice("无法使用相机");
            return;
        }
        picker->setSourceType(platform::ImagePickerSource::Camera);
    } else {
        picker->setSourceType(platform::ImagePickerSource::PhotoLibrary);
    }
    // Only this path keeps the picker in imagePickerController; the album button's picker is not
    // kept.
    imagePickerController = picker;
    presentPicker(picker);
}

void BaoliaoViewController::presentPicker(std::shared_ptr<platform::ImagePickerController> picker)
{
    picker->setDelegate(sharedAs<platform::ImagePickerControllerDelegate>());
    presentViewController(picker, true);
}

void BaoliaoViewController::showTooManyPhotos()
{
    showNotice("最多只能上传5张");
}

void BaoliaoViewController::didFinishPickingMedia(platform::ImagePickerController& picker,
                                                  const platform::PickedMedia& media)
{
    // The photo as taken or chosen, also where the picker allowed framing it.
    const std::shared_ptr<platform::Image> picked = media.originalImage;
    const bool fromCamera = picker.sourceType() == platform::ImagePickerSource::Camera;
    if (fromCamera && picked)
        platform::Thread::detach([picked] { _saveImage(picked); });
    // A 3000×4000 camera photo becomes 2700×3600; the same size from the album becomes 1050×1400.
    const double factor = fromCamera ? 0.9 : 0.35;
    picker.dismissViewControllerAnimated(true);
    // The limit is checked again here, so a picker that was already open cannot add a sixth photo.
    if (!picked || imageArray.size() >= kMaxPhotos)
        return;

    // A coarse JPEG pass and a smaller bitmap keep five photos light enough to send.
    auto coarse = platform::Image::decode(picked->jpegData(0.1));
    const platform::Size size = picked->size();
    auto reduced = imageWithImageSimple(coarse ? coarse : picked, {size.width * factor, size.height * factor});
    // A photo that cannot be scaled is dropped without a message.
    if (!reduced)
        return;
    imageArray.push_back(reduced);
    showSelectedImageArr();
}

void BaoliaoViewController::didCancel(platform::ImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
}

std::shared_ptr<platform::Image> BaoliaoViewController::imageWithImageSimple(const std::shared_ptr<platform::Image>& image,
                                                                             platform::Size size)
{
    return UIImage_UIImageExtras::rescaleImageToSize(image, size);
}

void BaoliaoViewController::_saveImage(const std::shared_ptr<platform::Image>& image)
{
    platform::PhotoAlbum::save(image);
}

fs::path BaoliaoViewController::documentFolderPath()
{
    return platform::AppPaths::documents();
}

void BaoliaoViewController::showSelectedImageArr()
{
    // The subviews are copied first, because removing them changes the strip's own list.
    const auto old = picScrollView->subviews();
    for (const auto& subview : old)
        subview->removeFromSuperview();

    const std::size_t count = imageArray.size();
    for (std::size_t k = 0; k < count; ++k) {
        // Thumbnail k sits at x 10 + 68k, so the fourth one (k 3) is at 214.
        auto frame = std::make_shared<platform::ImageView>(Rect{10 + kThumbnailStep * k, 0, 61, 61});
        frame->setImage(platform::Image::named("TTImagePickerBar_RoundCornerMask"));
        frame->setUserInteractionEnabled(true);
        auto thumbnail = std::make_shared<platform::ImageView>(Rect{1, 1, 59, 59});
        thumbnail->setImage(imageArray[k]);
        // The tag is 100 plus the photo's index in imageArray.
        thumbnail->setTag(100 + static_cast<int>(k));
        thumbnail->setUserInteractionEnabled(true);
        std::weak_ptr<platform::ImageView> tapped = thumbnail;
        // The gesture holds the form and the thumbnail weakly, so a tap after either is gone does
        // nothing.
        thumbnail->addGestureRecognizer(std::make_shared<platform::TapGestureRecognizer>(
            [weak = weak_from_this(), tapped](auto&) {
                auto screen = weak.lock();
                auto view = tapped.lock();
                if (screen && view)
                    static_cast<BaoliaoViewController*>(screen.get())->showBigPicAction(*view);
            }));
        frame->addSubview(thumbnail);
        picScrollView->addSubview(frame);
    }

    // With five photos the width is 350, over 280, so the strip scrolls to 70 and shows the last
    // one.
    const double width = 10 + kThumbnailStep * static_cast<double>(count);
    picScrollView->setContentSize({width, 61});
    if (width > kStripWidth)
        picScrollView->setContentOffset({width - kStripWidth, 0}, true);
    else
        // After a deletion the strip may be narrower than its last offset.
        picScrollView->setContentOffset({0, 0});

    // isShowImage records whether the shift has been applied, so the block moves only when the
    // count goes from 0 to more or back to 0.
    if (count == 0 && isShowImage) {
        isShowImage = false;
        platform::View::animate(kStripAnimation, [view = contentView] {
            Rect frame = view->frame();
            frame.y -= kStripShift;
            view->setFrame(frame);
        });
    } else if (count > 0 && !isShowImage) {
        isShowImage = true;
        platform::View::animate(kStripAnimation, [view = contentView] {
            Rect frame = view->frame();
            frame.y += kStripShift;
            view->setFrame(frame);
        });
    }
}

void BaoliaoViewController::showBigPicAction(const platform::ImageView& thumbnail)
{
    auto preview = std::make_shared<ShowBigPicViewController>();
    preview->baoliaoCtr = sharedAs<BaoliaoViewController>();
    preview->picImage = thumbnail.image();
    if (auto stack = navigationController())
        stack->pushViewController(preview, true);
}

void BaoliaoViewController::handleTapFrom()
{
    if (auto window = platform::Application::shared().keyWindow())
        window->endEditing(true);
    // Editing ends both through the key window and by resigning each input directly.
    TextFiledResignFirstResponder();
}

void BaoliaoViewController::TextFiledResignFirstResponder()
{
    baoliaoName->resignFirstResponder();
    baoliaoTel->resignFirstResponder();
    baoliaoSubject->resignFirstResponder();
    baoliaoContent->resignFirstResponder();
}

void BaoliaoViewController::scrollToInput(double y)
{
    // The target rect is one screen tall and starts y points into the body.
    mainScrollView->scrollRectToVisible(Rect{0, y, kFormWidth, platform::Device::screenSize().height}, true);
}

void BaoliaoViewController::textFieldDidBeginEditing(platform::TextField& field)
{
    // How far the body scrolls for each input, and 100 points further while
    // the photo strip shows.
    const double extra = imageArray.empty() ? 0 : 100;
    switch (field.tag()) {
    case kNameTag:
        scrollToInput(30 + extra);
        break;
    case kTelTag:
        scrollToInput(60 + extra);
        break;
    case kSubjectTag:
        scrollToInput(100 + extra);
        break;
    default:
        break;
    }
}

bool BaoliaoViewController::textFieldShouldReturn(platform::TextField& field)
{
    field.resignFirstResponder();
    // Return on a text field scrolls the body back to its top.
    scrollToInput(0);
    return true;
}

void BaoliaoViewController::textViewDidBeginEditing(platform::TextView& view)
{
    // The content box needs 160 points of scroll, or 260 while the photo strip shows.
    if (view.tag() == kContentTag)
        scrollToInput(imageArray.empty() ? 160 : 260);
}

bool BaoliaoViewController::textViewShouldEndEditing(platform::TextView&)
{
    // Leaving the content box scrolls the body back to its top.
    scrollToInput(0);
    return true;
}

bool BaoliaoViewController::shouldChangeTextInRange(platform::TextView& view, platform::TextRange,
                                                    const std::string& replacement)
{
    // The return key ends editing, and its line break still goes into the text.
    if (replacement == "\n")
        view.resignFirstResponder();
    return true;
}
