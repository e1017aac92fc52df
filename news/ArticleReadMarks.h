#pragma once

#include <string_view>

// The read marks of opened articles: one user-defaults entry per article, the
// article id as the key and true as the value, kept for good. Only an id made
// of digits is a mark's key, so no server id can touch another setting.
class ArticleReadMarks {
public:
    static void mark(std::string_view newsID);
    // Whether any value is stored under the article's id.
    static bool isRead(std::string_view newsID);
};
