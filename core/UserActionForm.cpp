/*
 * Builds the POST forms of likes, favourites, favourite removals and share reports. Each form
 * takes fields read from a content reference object, plus the session's user id, login token and
 * the stored device key, in its own fixed order. makeRequest and makeRemovalRequest get a request
 * from ConnectionManager, set it to POST and fill it. addTo and addShareReportTo fill a request
 * the caller already holds. failureText picks the toast once such a request has failed.
 */
#include "core/UserActionForm.h"

#include <string>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/ContentRefDic.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/FormRequest.h"

namespace {

// An entry of the reference as the server gets it: a text as it is, a number
// as its decimal text, so an id the server gave as a number goes back unchanged.
std::string entry(const nlohmann::json& contentRef, const char* key)
{
    return platform::json::textValue(platform::json::member(contentRef, key));
}

// The shared session's user id as decimal text; an id of 0 is sent as "0".
std::string userIdx() { return std::to_string(CommonInstance::instance().userBean.userId); }

// The device key stored in user defaults, or an empty text when none is stored, so the field is
// always sent.
std::string deviceKey() { return platform::UserDefaults::standard().stringForKey("DeviceKey").value_or(""); }

} // namespace

// The fields go into the form in the order of these calls; keep that order when adding one.
void UserActionForm::addTo(platform::FormRequest& request, const nlohmann::json& contentRef)
{
    request.addPostValue(ContentRefDic::TypeIndex, entry(contentRef, ContentRefDic::TypeIndex));
    request.addPostValue("UserIdx", userIdx());
    request.addPostValue("Token", CommonInstance::instance().userBean.loginToken);
    request.addPostValue(ContentRefDic::TypeValue, entry(contentRef, ContentRefDic::TypeValue));
    request.addPostValue("DeviceKey", deviceKey());
}

// The same session fields as addTo, plus the item's share type, with the item's value placed
// first.
void UserActionForm::addShareReportTo(platform::FormRequest& request, const nlohmann::json& contentRef)
{
    request.addPostValue(ContentRefDic::TypeValue, entry(contentRef, ContentRefDic::TypeValue));
    request.addPostValue(ContentRefDic::TypeIndex, entry(contentRef, ContentRefDic::TypeIndex));
    request.addPostValue(ContentRefDic::ShareType, entry(contentRef, ContentRefDic::ShareType));
    request.addPostValue("UserIdx", userIdx());
    request.addPostValue("Token", CommonInstance::instance().userBean.loginToken);
    request.addPostValue("DeviceKey", deviceKey());
}

// The request is returned unstarted; the caller sets its handlers and starts it.
std::shared_ptr<platform::FormRequest> UserActionForm::makeRequest(const std::string& url,
                                                                   const nlohmann::json& contentRef)
{
    auto request = ConnectionManager::getFormDataRequest(url);
    request->setRequestMethod("POST");
    addTo(*request, contentRef);
    return request;
}

// Does not reuse addTo, because here Token comes before UserIdx; the five values are the same.
std::shared_ptr<platform::FormRequest> UserActionForm::makeRemovalRequest(const std::string& url,
                                                                          const nlohmann::json& contentRef)
{
    auto request = ConnectionManager::getFormDataRequest(url);
    request->setRequestMethod("POST");
    request->addPostValue(ContentRefDic::TypeIndex, entry(contentRef, ContentRefDic::TypeIndex));
    request->addPostValue("Token", CommonInstance::instance().userBean.loginToken);
    request->addPostValue("UserIdx", userIdx());
    request->addPostValue(ContentRefDic::TypeValue, entry(contentRef, ContentRefDic::TypeValue));
    request->addPostValue("DeviceKey", deviceKey());
    return request;
}

std::string UserActionForm::failureText(const platform::FormRequest& request)
{
    // Every error code other than kUnableToBuild gets the generic "操作失败!".
    return request.error().code == platform::RequestError::kUnableToBuild ? "系统错误" : "操作失败!";
}
