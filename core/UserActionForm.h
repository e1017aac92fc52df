#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class FormRequest;
}

// The form of every like, favourite and share report: the item of a
// ContentRefDic with the session's user id, token and device id.
class UserActionForm {
public:
    // An unstarted POST of the request factory to `url` with the five fields
    // of addTo: the request of a like or a favourite.
    static std::shared_ptr<platform::FormRequest> makeRequest(const std::string& url,
                                                              const nlohmann::json& contentRef);
    // The five fields of a like or a favourite, in the order "TypeIndex",
    // "UserIdx", "Token", "TypeValue", "DeviceKey".
    static void addTo(platform::FormRequest& request, const nlohmann::json& contentRef);
    // An unstarted POST of the removal of a favourite to `url`: the same five
    // fields in the removal's own order, "TypeIndex", "Token", "UserIdx",
    // "TypeValue", "DeviceKey".
    static std::shared_ptr<platform::FormRequest> makeRemovalRequest(const std::string& url,
                                                                     const nlohmann::json& contentRef);
    // The share report's fields: "TypeValue", "TypeIndex", "ShareType",
    // "UserIdx", "Token", "DeviceKey".
    static void addShareReportTo(platform::FormRequest& request, const nlohmann::json& contentRef);

    // The toast of a like or favourite that failed: "系统错误" when the request
    // could not even be made, else "操作失败!".
    static std::string failureText(const platform::FormRequest& request);
};
