#pragma once

#include <string>

namespace platform {

class WebView;

// How a load began, numbered as the phone numbers it.
enum class WebNavigationType {
    LinkClicked = 0,
    FormSubmitted = 1,
    BackForward = 2,
    Reload = 3,
    FormResubmitted = 4,
    Other = 5,
};

// Hears a web view on the main thread. Every operation is optional.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before every load; false refuses it, and the page stays as it is.
    virtual bool shouldStartLoad(WebView& webView, const std::string& url, WebNavigationType type)
    {
        (void)webView;
        (void)url;
        (void)type;
        return true;
    }
    virtual void didStartLoad(WebView& webView) { (void)webView; }
    virtual void didFinishLoad(WebView& webView) { (void)webView; }
    virtual void didFailLoad(WebView& webView, const std::string& error)
    {
        (void)webView;
        (void)error;
    }
};

} // namespace platform
