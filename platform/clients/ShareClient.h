#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/clients/ShareResponse.h"
#include "platform/clients/ShareUiDelegate.h"

namespace platform {

class Image;

// Stand-in for the social-share client (WeChat, QQ and Weibo). It records every
// call in ClientEvents; a share stays pending until the harness or the runner
// answers it, and the answer reaches the app on the main queue.
//
// Platform names: "wxsession", "wxtimeline", "qq", "qzone", "sina", "tencent";
// the keyed platforms of setPlatform are "wechat", "qq" and "sina".
class ShareClient {
public:
    using Completion = std::function<void(const ShareResponse&)>;

    static ShareClient& shared();

    void setAppKey(const std::string& appKey);
    // The keys of one platform and its callback address.
    void setPlatform(const std::string& platform, const std::string& appId, const std::string& appSecret,
                     const std::string& url);
    void setShowsFinishedToast(bool shows);
    // The link and title a share to that platform carries.
    void setExtraData(const std::string& platform, const std::string& url, const std::string& title);

    bool isInstalled(const std::string& platform) const;
    bool isAuthorized(const std::string& platform) const;
    // Whether the platform's sign-in token has run out; a revocation or a new
    // sign-in renews it.
    bool isTokenExpired(const std::string& platform) const;
    // Forgets the sign-in; the completion hears success on the main queue.
    void revokeAuthorization(const std::string& platform, Completion completion);

    // Shares text and an image (nothing for none) straight to the platforms; the
    // completion hears the answer. Sharing to Sina or Tencent Weibo without a
    // valid sign-in signs the reader in on the way: a successful answer leaves
    // the platform authorised.
    void post(const std::vector<std::string>& platforms, const std::string& text,
              const std::shared_ptr<Image>& image, Completion completion);
    // Opens the client's own edit screen for one platform; the delegate, held
    // weakly, hears the answer.
    void openEditor(const std::string& platform, const std::string& text, const std::shared_ptr<Image>& image,
                    std::weak_ptr<ShareUiDelegate> delegate);

    // A URL another app opened this app with: answers whether it is the return of
    // one of the configured platforms (its callback scheme).
    bool handleOpenURL(const std::string& url);

    // Stand-in controls for the harness and the runner.
    void setInstalled(const std::string& platform, bool installed);
    void setAuthorized(const std::string& platform, bool authorized);
    void setTokenExpired(const std::string& platform, bool expired);
    std::size_t pendingCount() const { return pending_.size(); }
    // Answers the oldest pending share with `code`; false when none is pending.
    bool answer(int code);
    void reset();

private:
    struct Platform {
        std::string appId, appSecret, url;
    };
    struct Pending {
        std::string platform;
        Completion completion;
        std::weak_ptr<ShareUiDelegate> delegate;
        bool toDelegate = false;
    };

    std::map<std::string, Platform> platforms_;
    std::set<std::string> installed_;
    std::set<std::string> authorized_;
    std::set<std::string> expired_;
    std::deque<Pending> pending_;
};

} // namespace platform
