/*
 * Downloads one share picture in a single blocking, capped and time-limited attempt, and decodes
 * it into an image.
 */
#include "core/ShareImage.h"

#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"

std::shared_ptr<platform::Image> ShareImage::download(const std::string& url)
{
    auto parsed = platform::Url::parse(url);
    // An address that cannot be read, one that is not http or https, or one with an empty host
    // ends here, before any request is made.
    if (!parsed || !parsed->isWeb() || parsed->host().empty())
        return nullptr;
    auto request = platform::FormRequest::create(url);
    request->setTimeOutSeconds(kTimeOutSeconds);
    request->setAttemptDeadlineSeconds(kTimeOutSeconds);
    // There is no retry after a timeout, so one attempt is the whole wait.
    request->setNumberOfTimesToRetryOnTimeout(0);
    // A larger reply ends the download as soon as it passes the cap.
    request->setMaxResponseBytes(kMaxBytes);
    request->startSynchronous();
    const auto& data = request->responseData();
    if (request->error().code != 0 || request->responseStatusCode() != 200 || data.empty())
        return nullptr;
    return platform::Image::decode(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}
