#pragma once

#include <string>

#include "core/BaseViewController.h"

// The shop page of the mall: the server's shop page between native bars. The
// opener sets the properties below before pushing it.
class DuzedudaZozaShopsDetailViewController : public BaseViewController {
public:
    std::string className() const override { return "DuzedudaZozaShopsDetailViewController"; }

    // Pushes a login screen without a tag, animated (favourite without a session).
    void loginAction();
    // Pops the page, animated.
    void backAction();

    // The server's shop page; the page adds the session token before loading it.
    std::string h5_urlStr;
    // The id of the page's favourite and share; the name is the share title.
    std::string shopsId;
    std::string shopsName;
    // The share picture only.
    std::string shopsImg;
};
