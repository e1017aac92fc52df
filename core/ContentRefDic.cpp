/*
 * Builds the two-key reference dictionary, moving the given values in; an article's reference
 * takes its newsID and newsTypeValue.
 */
#include "core/ContentRefDic.h"

#include "core/NewsListVO.h"

nlohmann::json ContentRefDic::make(nlohmann::json typeIndex, nlohmann::json typeValue)
{
    return nlohmann::json{{TypeIndex, std::move(typeIndex)}, {TypeValue, std::move(typeValue)}};
}

nlohmann::json ContentRefDic::forArticle(const NewsListVO& article)
{
    return make(article.newsID, article.newsTypeValue);
}
