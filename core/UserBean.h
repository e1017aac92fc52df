#pragma once

#include <cstdint>
#include <string>

#include "core/ResultStateBean.h"

// The session's user. The shared state holds one for the whole process and
// logins overwrite its fields; loginToken is what requests send as "Token".
struct UserBean {
    ResultStateBean resultStateBean;
    std::int32_t userId = 0;
    std::string user_name;
    std::string user_pwd;
    bool sex = false;
    std::string user_email;
    std::string enrollDate;
    std::string enrollIp;
    std::string loginToken;
    std::string loginTime;
    std::string use_state;
    std::string mobilephone;
    std::string kw_phone;
    std::string user_addr;
    std::string user_realName;
    std::int32_t newsPaperGroupIdx = 0;
    bool status = false;
};
