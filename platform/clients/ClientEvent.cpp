/*
 * Renders one recorded event as a single log line: the client and call joined by a dot.
 */
#include "platform/clients/ClientEvent.h"

namespace platform {

std::string ClientEvent::line() const
{
    std::string out = client + "." + call;
    // Arguments that are not an object, or are empty, add nothing; invalid UTF-8 in them is
    // replaced instead of throwing.
    if (args.is_object() && !args.empty())
        out += " " + args.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out;
}

} // namespace platform
