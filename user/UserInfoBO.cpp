/*
 * Turns the profile reply's "Data" object into a new UserInfoVO, one field per key, using the
 * platform JSON helpers.
 */
#include "user/UserInfoBO.h"

#include "platform/foundation/Json.h"

std::shared_ptr<UserInfoVO> UserInfoBO::getUserInfoData(const nlohmann::json& data)
{
    namespace json = platform::json;
    // Each text field is the text of Data's member with that key.
    auto text = [&](const char* key) { return json::textValue(json::member(data, key)); };
    auto info = std::make_shared<UserInfoVO>();
    info->userIDX = text("ID");
    info->userName = text("User_Name");
    info->userImgUrl = text("Image");
    // For example, 1 gives "男", while 0, 2 or a missing key gives "女".
    info->userSex = json::intValue(json::member(data, "Sex")) == 1 ? "男" : "女";
    info->userEmail = text("User_Email");
    info->userPhone = text("MobilePhone");
    info->userAddr = text("User_Addr");
    info->userRealName = text("User_RealName");
    info->InviteCode = text("InviteCode");
    info->userShareUrl = text("ShareUrl");
    info->userShareTitle = text("ShareTitle");
    info->userShareDescription = text("ShareDescription");
    // A count key at the top level of Data is never read, because only Expand's members are looked
    // at.
    const auto& expand = json::member(data, "Expand");
    info->CommentCount = json::textValue(json::member(expand, "CommentCount"));
    info->OrderCount = json::textValue(json::member(expand, "OrderCount"));
    info->CollectCount = json::textValue(json::member(expand, "CollectCount"));
    info->IntegralCount = json::textValue(json::member(expand, "IntegralCount"));
    return info;
}
