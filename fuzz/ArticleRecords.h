#pragma once

#include <memory>
#include <vector>

#include "core/NewsListVO.h"

// Whether two lists of article records hold equal records in the same order.
inline bool sameRecords(const std::vector<std::shared_ptr<NewsListVO>>& a,
                        const std::vector<std::shared_ptr<NewsListVO>>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i] || !b[i] || !(*a[i] == *b[i]))
            return false;
    return true;
}
