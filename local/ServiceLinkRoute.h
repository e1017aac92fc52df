#pragma once

#include <memory>
#include <string>

#include "local/FoundClassifyVO.h"

namespace platform {
class ViewController;
}

// Where a tapped service link leads, from the services tab or the government
// window: a web link opens its page, or the login screen first when its
// address ends with "IsLogin" and nobody is signed in (the reader then taps it
// again); any other link opens the service list of its columns, tagged with
// the opener's `serviceListTag`.
class ServiceLinkRoute {
public:
    static void open(platform::ViewController& from, const std::shared_ptr<FoundClassifyVO>& link,
                     const std::string& serviceListTag);
};
