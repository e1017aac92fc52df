/*
 * Runs a full-screen code scanner with a camera preview, a frame picture and a line that moves up
 * and down inside it. viewDidLoad builds the preview area and the cancel button, then startReading
 * creates the scanner, the dark preview view, the frame and the line, and starts a 0.01 s
 * repeating timer whose ticks call scanViewMove. captureOutput takes one result only, stops
 * everything, hands the text to block, posts the notification and closes. stopReading checks and
 * resets each part, so the destructor, backAction and captureOutput can each call it in turn.
 */
#include "user/ScanViewController.h"

#include "core/RQAppDelegate.h"
#include "platform/device/CodeScanner.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"

using platform::Rect;

ScanViewController::~ScanViewController()
{
    // Stops the camera and the timer even when the screen goes without a scan or a cancel.
    stopReading();
}

void ScanViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    loadMainView();
    // The line starts at the frame's top and moves down first.
    upOrDown_ = false;
    // startReading reads viewPreview_'s bounds and adds views to it, so loadMainView must run
    // before it.
    startReading();

    const platform::Size screen = platform::Device::screenSize();
    // Sits in the 44 pt strip under the preview: on a 667 pt screen the preview ends at 623 and
    // the button spans y 634 to 654.
    auto cancel = std::make_shared<platform::Button>(Rect{10, screen.height - 33, 50, 20});
    cancel->setTitle("取  消");
    cancel->setTitleColor(RQAppDelegate::getChooseColor());
    cancel->addAction(platform::ControlEvent::TouchUpInside, platform::weakCall(this, &ScanViewController::backAction));
    view()->addSubview(cancel);
}

void ScanViewController::loadMainView()
{
    const platform::Size screen = platform::Device::screenSize();
    // Leaves 44 pt at the bottom for the cancel button.
    viewPreview_ = std::make_shared<platform::View>(Rect{0, 0, screen.width, screen.height - 44});
    view()->addSubview(viewPreview_);
}

void ScanViewController::startReading()
{
    // No camera, or no access to it: no preview, frame or line; only cancel works.
    captureSession_ = platform::CodeScanner::create();
    // Only the cancel button shows from here on.
    if (!captureSession_)
        return;
    captureSession_->setFormats(
        {platform::CodeFormat::QR, platform::CodeFormat::Code128, platform::CodeFormat::EAN13, platform::CodeFormat::EAN8});
    captureSession_->onCodes = platform::weakCall(this, &ScanViewController::captureOutput);

    const Rect preview = viewPreview_->bounds();
    videoPreviewLayer_ = std::make_shared<platform::View>(preview);
    videoPreviewLayer_->setBackgroundColor(platform::Color::black());
    viewPreview_->addSubview(videoPreviewLayer_);
    // Recognition looks only at the centre of the picture.
    captureSession_->setRectOfInterest({0.2, 0.2, 0.8, 0.8});

    const double W = preview.width, H = preview.height;
    // Inset 10% of the preview's width on each side, 20% from its top, and 60% of its height; a
    // 375×623 preview gives x 37.5, y 124.6, 300×373.8.
    boxImageView_ = std::make_shared<platform::ImageView>(Rect{0.1 * W, 0.2 * H, 0.8 * W, 0.6 * H});
    boxImageView_->setImage(platform::Image::named("scanImg"));
    viewPreview_->addSubview(boxImageView_);

    const platform::Size screen = platform::Device::screenSize();
    const double frameWidth = boxImageView_->frame().width;
    // Coordinates are inside the frame view. On a 375×667 screen with a 300 pt frame the line is x
    // 15, 270 wide and 5 tall.
    scanView_ = std::make_shared<platform::ImageView>(Rect{screen.width * 15 / 375, 0,
                                                           frameWidth - screen.width * 30 / 375,
                                                           screen.height * 5 / 667});
    scanView_->setImage(platform::Image::named("scanLineImg"));
    boxImageView_->addSubview(scanView_);

    timer_ = platform::Timer::scheduled(0.01, true, platform::weakCall(this, &ScanViewController::scanViewMove));
    timer_->fire();
    captureSession_->start();
}

void ScanViewController::stopReading()
{
    // A second call finds every part already reset and does nothing.
    if (captureSession_) {
        captureSession_->stop();
        captureSession_.reset();
    }
    if (scanView_) {
        scanView_->removeFromSuperview();
        scanView_.reset();
    }
    if (videoPreviewLayer_) {
        videoPreviewLayer_->removeFromSuperview();
        videoPreviewLayer_.reset();
    }
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void ScanViewController::scanViewMove()
{
    // Nothing to move once stopReading has dropped the line.
    if (!scanView_ || !boxImageView_)
        return;
    Rect frame = scanView_->frame();
    // The turning point lies 10/667 of the screen height above the frame's bottom. With a 373.8 pt
    // frame on a 667 pt screen it is 363.8, so the line needs about 364 ticks each way.
    const double bottom = boxImageView_->frame().height - platform::Device::screenSize().height * 10 / 667;
    if (!upOrDown_) {
        frame.y += 1;
        if (frame.y >= bottom)
            upOrDown_ = true;
    } else {
        frame.y -= 1;
        if (frame.y <= 0)
            upOrDown_ = false;
    }
    scanView_->setFrame(frame);
}

void ScanViewController::captureOutput(const std::vector<platform::ScannedCode>& codes)
{
    // taken_ makes any later batch of results do nothing.
    if (codes.empty() || taken_)
        return;
    taken_ = true;
    // When one batch holds several codes, only the first is used.
    const std::string text = codes.front().text;
    // The screen may go with the notification's reader; keep it until the end.
    auto self = shared_from_this();
    // The camera and the timer stop before the text is handed out.
    stopReading();
    if (block)
        block(text);
    platform::NotificationCenter::defaultCenter().post(kScanViewPush, text);
    // backAction calls stopReading again, which now does nothing, and then dismisses.
    backAction();
}

void ScanViewController::backAction()
{
    // Stopping before the dismiss ends the camera on cancel as well.
    stopReading();
    dismissViewControllerAnimated(true);
}
