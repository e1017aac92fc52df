#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/View.h"

class ColTubView;
class NavDelegate;

namespace platform {
class FormRequest;
class Hud;
} // namespace platform

// The 64-point top bar of the activity pages and of the mall's goods and shop
// pages: a back button and, when asked, a share button and one action button
// (like or favourite) that sends its request itself, blocking, and shows the
// server's message. The bar keeps no liked or favourite state.
class NavigationView : public platform::View {
public:
    // Like "Article/PostArticleZambia", favourite "Article/PostCollection" and
    // removal "Article/DeleteCollection", after CmsWebApiBaseUrl.
    static std::string likeUrl();
    static std::string favouriteUrl();
    static std::string removeFavouriteUrl();

    // The bar in `frame` for the item `navDic` (a ContentRefDic): `accord`
    // gives the like button, else the favourite button; without `display`
    // only the back button is there.
    static std::shared_ptr<NavigationView> create(const platform::Rect& frame, nlohmann::json navDic, bool accord,
                                                  bool display);
    explicit NavigationView(const platform::Rect& frame);
    std::string className() const override { return "NavigationView"; }

    void setDelegate(std::weak_ptr<NavDelegate> delegate) { delegate_ = std::move(delegate); }

    // The button actions.
    void tubBtnAction();
    void colBtnAction();
    void shareBtnActrion();
    void back();

    // Sends one user action for the item, blocking, and toasts the reply's message.
    void userBehaviorActions(const std::string& url, const nlohmann::json& dicData);
    void requestUserActionFinished(platform::FormRequest& request);
    void requestUserActionFailed(platform::FormRequest& request);

    // The item of the page, sent by the bar and shared by its screen.
    nlohmann::json shareDic;
    // Nothing sets or reads it.
    std::shared_ptr<ColTubView> colTubView;

private:
    void build(bool accord, bool display);
    void hideProgress();

    std::weak_ptr<NavDelegate> delegate_;
    std::shared_ptr<platform::Hud> weakProgressHUD_;
};
