#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ArticleFields.h"
#include "core/NewsListVO.h"

// Reads the article array under one key of a list reply straight from the
// reply text into records, as the parser's events arrive, without building the
// JSON value of the whole reply. It gives what NewsListBO::getNewsDetailsData
// gives for the parsed value under that key: nothing for text that is not
// JSON, for a reply that is not an object or for a key that holds no array;
// elements that are not objects are skipped. One reader reads one reply.
class ArticleListReader {
public:
    ArticleListReader(const ArticleFields& fields, std::string_view listKey);

    std::vector<std::shared_ptr<NewsListVO>> read(std::string_view reply);

    // The events of nlohmann::json::sax_parse.
    bool null();
    bool boolean(bool value);
    bool number_integer(nlohmann::json::number_integer_t value);
    bool number_unsigned(nlohmann::json::number_unsigned_t value);
    bool number_float(nlohmann::json::number_float_t value, const std::string& text);
    bool string(std::string& value);
    bool binary(nlohmann::json::binary_t& value);
    bool start_object(std::size_t elements);
    bool key(std::string& value);
    bool end_object();
    bool start_array(std::size_t elements);
    bool end_array();
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error);

private:
    // Depths of the reply: 1 the reply object, 2 the list, 3 an article, 4 a
    // container inside an article.
    static constexpr int kReplyDepth = 1;
    static constexpr int kListDepth = 2;
    static constexpr int kArticleDepth = 3;

    void value(const nlohmann::json& scalar);
    void containerStarts();

    const ArticleFields& fields_;
    std::string_view listKey_;
    int depth_ = 0;
    bool listValueNext_ = false;
    bool inList_ = false;
    std::shared_ptr<NewsListVO> article_;
    std::string articleKey_;
    std::vector<std::shared_ptr<NewsListVO>> records_;
};
