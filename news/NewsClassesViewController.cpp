#include "news/NewsClassesViewController.h"

void NewsClassesViewController::classTableViewRequestWithUrl(const std::string& url)
{
    url_ = url;
}
