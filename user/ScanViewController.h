#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"

namespace platform {
class Button;
class CodeScanner;
class ImageView;
class Timer;
class View;
struct ScannedCode;
} // namespace platform

// The full-screen code scanner, presented over the user centre: the camera's
// picture under a frame with a line running up and down in it. The first QR
// code, Code 128, EAN-13 or EAN-8 recognised is posted as "ScanViewPush" and
// the scanner closes; codes recognised after it are ignored. Without a usable
// camera only the cancel button shows.
class ScanViewController : public BaseViewController {
public:
    static constexpr const char* kScanViewPush = "ScanViewPush";

    ~ScanViewController() override;
    std::string className() const override { return "ScanViewController"; }

    void viewDidLoad() override;
    void loadMainView();
    // Starts the camera's recognition and the line; nothing without a camera.
    void startReading();
    // Stops the recognition and the line and removes them from the preview.
    void stopReading();
    // One tick of the line: 1 pt down or up, turning at the frame's ends.
    void scanViewMove();
    // The recognition's callback.
    void captureOutput(const std::vector<platform::ScannedCode>& codes);
    // Closes the scanner (also the cancel button).
    void backAction();

    // Called with the recognised text before the notification, when set.
    std::function<void(const std::string&)> block;

    const std::shared_ptr<platform::View>& viewPreview() const { return viewPreview_; }
    const std::shared_ptr<platform::ImageView>& boxImageView() const { return boxImageView_; }
    const std::shared_ptr<platform::ImageView>& scanView() const { return scanView_; }
    const std::shared_ptr<platform::CodeScanner>& captureSession() const { return captureSession_; }
    bool isMovingUp() const { return upOrDown_; }

private:
    std::shared_ptr<platform::View> viewPreview_;
    std::shared_ptr<platform::View> videoPreviewLayer_;
    std::shared_ptr<platform::ImageView> boxImageView_;
    std::shared_ptr<platform::ImageView> scanView_;
    std::shared_ptr<platform::CodeScanner> captureSession_;
    std::shared_ptr<platform::Timer> timer_;
    bool upOrDown_ = false;
    // Set by the first result, so one scan posts one notification.
    bool taken_ = false;
};
