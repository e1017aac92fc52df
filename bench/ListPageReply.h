/*
 * Builds the page as a nlohmann JSON value and returns its text: a "TopArticle" array left empty
 * and an "ArticleList" of generated articles whose fields vary with their index, so the rows
 * differ in type, tag, summary and media type.
 */
#pragma once

// One page of an article list as the content web API sends it: 15 articles of
// every media type, some with three pictures, tags and summaries.
#include <string>

#include <nlohmann/json.hpp>

inline std::string listPageReply()
{
    nlohmann::json articles = nlohmann::json::array();
    // Ids run from 120400 to 120414; i = 3 gives Type 2 (every third, from 0), no tag (only
    // multiples of 4 get one), summary shown (odd i) and MediaType 4 (cycling 1 to 8).
    for (int i = 0; i < 15; ++i) {
        articles.push_back({
            {"Id", 120400 + i},
            {"ImgSrcs", "/upload/2016/03/08/a" + std::to_string(i) + ".jpg,/upload/2016/03/08/b" + std::to_string(i) +
                            ".jpg,/upload/2016/03/08/c" + std::to_string(i) + ".jpg"},
            {"TypeValue", 4},
            {"ImgSrc", "/upload/2016/03/08/thumb" + std::to_string(i) + ".jpg"},
            {"Title", "霁川新闻：城市新区第" + std::to_string(i) + "期建设项目今日正式开工，预计明年年底完工"},
            {"Description", "记者从市住建局获悉，城市新区建设项目今日正式开工，项目总投资约十二亿元，建成后将新增绿地和公共服务设施。"},
            {"Type", i % 3 == 0 ? 2 : 1},
            {"Url", "http://ui.example.test/Article/Detail?Id=" + std::to_string(120400 + i)},
            {"Tag", i % 4 == 0 ? "/upload/tag/hot.png" : ""},
            {"MediaType", 1 + i % 8},
            {"CommentCount", 17 * i},
            {"ZambiaCount", 5 * i},
            {"ParentClassName", "本地"},
            {"IsShowSummary", i % 2},
            {"PostDateTime", "2016-03-08T09:30:12.347"},
            {"IsShowPostDateTime", 1},
            {"LiveStatus", 0},
            {"ParNum", 0},
            {"LiveStartTime", "2016-03-08T10:00:00"},
        });
    }
    // dump() without indent gives compact text.
    return nlohmann::json{{"TopArticle", nlohmann::json::array()}, {"ArticleList", articles}}.dump();
}
