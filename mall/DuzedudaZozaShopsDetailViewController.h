#pragma once

#include <memory>
#include <string>

#include "core/MallPageScreen.h"
#include "mall/MallDetailPage.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TextFieldDelegate.h"

namespace platform {
class FormRequest;
class TextField;
} // namespace platform

// The shop page of the mall: the server's shop page between native bars, with
// a comment field under the end of the page that opens the review form. Its
// links work as on the goods page, and a goods link opens that goods page. The
// opener sets the properties below before pushing it.
class DuzedudaZozaShopsDetailViewController : public MallDetailPage,
                                              public MallPageScreen,
                                              public platform::ScrollViewDelegate,
                                              public platform::TextFieldDelegate {
public:
    // The comment field's place below the end of the page.
    static constexpr double kFieldGap = 14;

    ~DuzedudaZozaShopsDetailViewController() override;
    std::string className() const override { return "DuzedudaZozaShopsDetailViewController"; }

    // The page, the id, the title and the picture, for openers outside the mall.
    void setPage(const std::string& pageUrl, const std::string& id, const std::string& title,
                 const std::string& imageUrl) override;

    void viewDidLoad() override;
    bool htmlClicked(const std::string& link) override;
    void didFinishLoad(platform::WebView& webView) override;

    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;
    // A tap on the comment field opens the review form instead of the keyboard.
    bool textFieldShouldBeginEditing(platform::TextField& field) override;
    // Moves the field to its resting place less `distance`.
    void textField(platform::TextField& field, double removePlaceWithDistance);

    const std::shared_ptr<platform::TextField>& commentTextField();

    // The server's shop page; the page adds the session token before loading it.
    std::string h5_urlStr;
    // The id of the page's favourite and share; the name is the share title.
    std::string shopsId;
    std::string shopsName;
    // The share picture only.
    std::string shopsImg;
    // The favourite flag of the opener's list, as the reply gave it.
    std::string isCollect;

    // The loaded page's body height, and the field's resting place under it.
    double h5_height = 0;
    double restingY = 0;

protected:
    std::string shareTitle() const override { return shopsName; }
    std::string shareImage() const override { return shopsImg; }

private:
    void fetchPage(const std::string& address);
    void pageFetched(platform::FormRequest& request);
    void openGoods(const std::string& link);
    void placeField(double y);

    std::shared_ptr<platform::TextField> commentTextField_;
    std::shared_ptr<platform::FormRequest> pageRequest_;
};
