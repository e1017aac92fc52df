/*
 * Simulates the share client as a singleton. Configuration calls are recorded, and setPlatform
 * also stores the keys used by handleOpenURL. Installed, authorised and expired states are
 * per-platform sets changed by the controls, by revocation and by successful answers. post and
 * openEditor only queue a Pending entry. answer pops the oldest entry, applies any sign-in effect
 * and posts the response to its completion or weak delegate on MainQueue.
 */
#include "platform/clients/ShareClient.h"

#include "platform/clients/ClientEvents.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/Image.h"

namespace platform {

namespace {

void recordShare(const std::string& call, nlohmann::json args = nlohmann::json::object())
{
    ClientEvents::shared().record("share", call, std::move(args));
}

// For the log: null for no image, its name when set, otherwise its pixel size, e.g. 640x480.
nlohmann::json describe(const std::shared_ptr<Image>& image)
{
    if (!image)
        return nullptr;
    if (!image->name().empty())
        return image->name();
    return std::to_string(image->pixelWidth()) + "x" + std::to_string(image->pixelHeight());
}

ShareResponse responseFor(int code, const std::string& platform)
{
    ShareResponse response;
    response.code = code;
    // The platform becomes the only key of data, so ShareResponse::platform() returns it.
    response.data[platform] = nlohmann::ordered_json::object();
    return response;
}

} // namespace

ShareClient& ShareClient::shared()
{
    static ShareClient client;
    return client;
}

void ShareClient::setAppKey(const std::string& appKey)
{
    recordShare("setAppKey", {{"appKey", appKey}});
}

void ShareClient::setPlatform(const std::string& platform, const std::string& appId, const std::string& appSecret,
                              const std::string& url)
{
    platforms_[platform] = {appId, appSecret, url};
    recordShare("setPlatform", {{"platform", platform}, {"appId", appId}, {"appSecret", appSecret}, {"url", url}});
}

void ShareClient::setShowsFinishedToast(bool shows)
{
    recordShare("setShowsFinishedToast", {{"shows", shows}});
}

void ShareClient::setExtraData(const std::string& platform, const std::string& url, const std::string& title)
{
    recordShare("setExtraData", {{"platform", platform}, {"url", url}, {"title", title}});
}

bool ShareClient::isInstalled(const std::string& platform) const
{
    return installed_.count(platform) > 0;
}

bool ShareClient::isAuthorized(const std::string& platform) const
{
    return authorized_.count(platform) > 0;
}

bool ShareClient::isTokenExpired(const std::string& platform) const
{
    return expired_.count(platform) > 0;
}

void ShareClient::revokeAuthorization(const std::string& platform, Completion completion)
{
    // Clearing the expiry too leaves a revoked platform neither authorised nor expired.
    authorized_.erase(platform);
    expired_.erase(platform);
    recordShare("revokeAuthorization", {{"platform", platform}});
    if (completion)
        MainQueue::post([completion, response = responseFor(ShareResponse::kSuccess, platform)] {
            completion(response);
        });
}

void ShareClient::post(const std::vector<std::string>& platforms, const std::string& text,
                       const std::shared_ptr<Image>& image, Completion completion)
{
    recordShare("post", {{"platforms", platforms}, {"text", text}, {"image", describe(image)}});
    // Only the first platform is kept for the answer; an empty list stores the empty text, which
    // never triggers the sign-in step.
    pending_.push_back({platforms.empty() ? std::string() : platforms.front(), std::move(completion), {}, false});
}

void ShareClient::openEditor(const std::string& platform, const std::string& text,
                             const std::shared_ptr<Image>& image, std::weak_ptr<ShareUiDelegate> delegate)
{
    recordShare("openEditor", {{"platform", platform}, {"text", text}, {"image", describe(image)}});
    // toDelegate routes the answer to the weak delegate; there is no completion.
    pending_.push_back({platform, nullptr, std::move(delegate), true});
}

bool ShareClient::handleOpenURL(const std::string& url)
{
    recordShare("handleOpenURL", {{"url", url}});
    // A URL with no colon has no scheme and is refused. With qq keyed to appId 123, a URL starting
    // TENCENT123: matches, since both sides are lower-cased.
    auto colon = url.find(':');
    if (colon == std::string::npos)
        return false;
    std::string scheme = text::toLower(url.substr(0, colon));
    for (const auto& [name, keys] : platforms_) {
        // Platforms set with no appId are skipped.
        if (keys.appId.empty())
            continue;
        // Each platform returns to the app through a scheme made from its key.
        std::string expected = name == "qq" ? "tencent" + keys.appId : name == "sina" ? "wb" + keys.appId : keys.appId;
        if (scheme == text::toLower(expected))
            return true;
    }
    return false;
}

void ShareClient::setInstalled(const std::string& platform, bool installed)
{
    if (installed)
        installed_.insert(platform);
    else
        installed_.erase(platform);
}

void ShareClient::setTokenExpired(const std::string& platform, bool expired)
{
    if (expired)
        expired_.insert(platform);
    else
        expired_.erase(platform);
}

void ShareClient::setAuthorized(const std::string& platform, bool authorized)
{
    if (authorized)
        authorized_.insert(platform);
    else
        authorized_.erase(platform);
}

bool ShareClient::answer(int code)
{
    if (pending_.empty())
        return false;
    // Entries are answered oldest first; the entry moves into the posted task, which then owns its
    // completion.
    Pending pending = std::move(pending_.front());
    pending_.pop_front();
    recordShare("answer", {{"platform", pending.platform}, {"code", code}});
    // The Weibo platforms sign the reader in before they share.
    if (code == ShareResponse::kSuccess && (pending.platform == "sina" || pending.platform == "tencent")) {
        // Only a successful answer on sina or tencent changes state: authorised and no longer
        // expired.
        authorized_.insert(pending.platform);
        expired_.erase(pending.platform);
    }
    ShareResponse response = responseFor(code, pending.platform);
    MainQueue::post([pending = std::move(pending), response] {
        // A null completion or a delegate gone by the time the task runs means the answer is
        // dropped.
        if (!pending.toDelegate) {
            if (pending.completion)
                pending.completion(response);
        } else if (auto delegate = pending.delegate.lock()) {
            delegate->didFinishShare(response);
        }
    });
    return true;
}

void ShareClient::reset()
{
    // Pending shares are discarded unanswered, so their callbacks never run.
    platforms_.clear();
    installed_.clear();
    authorized_.clear();
    expired_.clear();
    pending_.clear();
}

} // namespace platform
