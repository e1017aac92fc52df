/*
 * Renders a screen's root view, with everything inside it, into a new image at scale 1.
 */
#include "core/UIViewController_ScreenShot.h"

#include "platform/graphics/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewRenderer.h"

namespace UIViewController_ScreenShot {

std::shared_ptr<platform::Image> screenShot(platform::ViewController& screen)
{
    return platform::ViewRenderer::image(*screen.view(), 1);
}

} // namespace UIViewController_ScreenShot
