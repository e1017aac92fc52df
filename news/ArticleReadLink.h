#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct NewsListVO;

// The link by which server pages (and the user's comments) name an article
// page of the page server: CmsUiBaseUrl + "/Article/ArticleRead/" + the
// article id, "?", and the article's values as "key=value" pairs joined by "&".
class ArticleReadLink {
public:
    // CmsUiBaseUrl followed by "/Article/ArticleRead/".
    static std::string prefix();
    // Whether the link is on the page server (scheme, host and port of
    // CmsUiBaseUrl, read with the HTTP client's parser) with a path that
    // begins as the prefix's does.
    static bool matches(const std::string& link);
    // The article the link names: its page address (up to the first "?"), its
    // id, and the values by position (0 content type, 1 media type, 2 picture
    // path after CmsSiteBaseUrl, 3 title, 4 description, 7 comment count, 8
    // like count), each the percent-decoded text after its piece's last "=";
    // a value the link lacks stays empty.
    static std::shared_ptr<NewsListVO> read(const std::string& link);
    // How many values the link carries.
    static std::size_t valueCount(const std::string& link);
};
