#pragma once

#include <string>

// The signed-in reader's profile as the user centre shows it, made from the
// "Data" object of the profile reply and handed on to the settings screen.
// Every field is the text the reply gave (a number as its decimal text); an
// empty text is a field the reply did not give, and an empty count shows "0".
struct UserInfoVO {
    std::string userIDX;
    std::string userName;
    std::string userImgUrl;
    // "男" or "女".
    std::string userSex;
    std::string userEmail;
    std::string userPhone;
    std::string userAddr;
    // The nickname of the header.
    std::string userRealName;
    // The reader's own invitation code.
    std::string InviteCode;
    std::string CommentCount;
    std::string OrderCount;
    std::string CollectCount;
    // The coin balance.
    std::string IntegralCount;
    std::string userShareUrl;
    std::string userShareTitle;
    std::string userShareDescription;
};
