#include "core/ServerReply.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Json.h"
#include "platform/net/NetSettings.h"

bool ServerReply::isReply(int status, std::string_view text)
{
    // Checked without building the value: the screen reads it afterwards.
    return status < 500 && !platform::json::refusedUnread(text) && nlohmann::json::accept(text);
}

void ServerReply::install()
{
    platform::NetSettings::setReplyRule(&ServerReply::isReply);
}
