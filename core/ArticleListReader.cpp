/*
 * Walks nlohmann::json's SAX events and tracks nesting depth to find the array under the list key
 * at depth 2 and the article objects at depth 3 inside it. Each such object gets a fresh record
 * from ArticleFields::emptyArticle. Its keys and scalar values go to setArticleKey, and the record
 * is appended when the object closes. listValueNext_ marks that the next reply-level value belongs
 * to the list key, and inList_ marks that its array is open.
 */
#include "core/ArticleListReader.h"

#include "platform/foundation/Json.h"

ArticleListReader::ArticleListReader(const ArticleFields& fields, std::string_view listKey)
    : fields_(fields)
    , listKey_(listKey)
{
}

std::vector<std::shared_ptr<NewsListVO>> ArticleListReader::read(std::string_view reply)
{
    // What the parser refuses gives nothing here either.
    if (platform::json::refusedUnread(reply))
        return {};
    bool parsed = false;
    try {
        // sax_parse calls the event methods below in document order and returns false once one of
        // them returns false; library exceptions are also treated as failure.
        parsed = nlohmann::json::sax_parse(reply, this);
    } catch (const nlohmann::json::exception&) {
        parsed = false;
    }
    if (!parsed) {
        return {};
    }
    // Moves the records out, so a reader hands them over once.
    return std::move(records_);
}

void ArticleListReader::value(const nlohmann::json& scalar)
{
    // A scalar under the list key means no array follows, so no list is read.
    if (depth_ == kReplyDepth) {
        listValueNext_ = false;
    } else if (depth_ == kArticleDepth && article_) {
        fields_.setArticleKey(*article_, articleKey_, scalar);
    }
}

void ArticleListReader::containerStarts()
{
    ++depth_;
    // Any container under the list key clears the flag, but only start_array sets inList_, so an
    // object there is never read as a list.
    if (depth_ == kListDepth && listValueNext_) {
        listValueNext_ = false;
    } else if (depth_ == kArticleDepth + 1 && article_) {
        // An object or array where an article field was expected reads as the empty text.
        fields_.setArticleKey(*article_, articleKey_, nlohmann::json::object());
    }
}

bool ArticleListReader::null()
{
    value(nullptr);
    return true;
}

bool ArticleListReader::boolean(bool v)
{
    value(v);
    return true;
}

bool ArticleListReader::number_integer(nlohmann::json::number_integer_t v)
{
    value(v);
    return true;
}

bool ArticleListReader::number_unsigned(nlohmann::json::number_unsigned_t v)
{
    value(v);
    return true;
}

bool ArticleListReader::number_float(nlohmann::json::number_float_t v, const std::string&)
{
    value(v);
    return true;
}

bool ArticleListReader::string(std::string& v)
{
    value(nlohmann::json(std::move(v)));
    return true;
}

bool ArticleListReader::binary(nlohmann::json::binary_t&)
{
    value(nlohmann::json::object());
    return true;
}

bool ArticleListReader::start_object(std::size_t)
{
    // Tested before containerStarts raises the depth: an object opening one level below the open
    // list is an article.
    bool articleStarts = depth_ + 1 == kArticleDepth && inList_;
    containerStarts();
    if (articleStarts) {
        article_ = fields_.emptyArticle();
    }
    return true;
}

bool ArticleListReader::start_array(std::size_t)
{
    // Only an array that opens straight after the list key starts the list.
    bool listStarts = depth_ + 1 == kListDepth && listValueNext_;
    containerStarts();
    if (listStarts) {
        inList_ = true;
    }
    return true;
}

bool ArticleListReader::key(std::string& k)
{
    // At depth 1 a key is a reply key; at depth 3 with an open record it names an article field.
    if (depth_ == kReplyDepth && k == listKey_) {
        // A later list under the same key stands in for an earlier one, as in
        // the parsed value.
        records_.clear();
        listValueNext_ = true;
    } else if (depth_ == kArticleDepth && article_) {
        articleKey_ = std::move(k);
    }
    return true;
}

bool ArticleListReader::end_object()
{
    if (depth_ == kArticleDepth && article_) {
        // Records keep array order; objects outside the list have no record and add nothing.
        records_.push_back(std::move(article_));
        article_.reset();
    }
    --depth_;
    return true;
}

bool ArticleListReader::end_array()
{
    // Once the list array closes, later depth-3 objects no longer start articles.
    if (depth_ == kListDepth) {
        inList_ = false;
    }
    --depth_;
    return true;
}

bool ArticleListReader::parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&)
{
    // Returning false stops the parse, so read returns nothing.
    return false;
}
