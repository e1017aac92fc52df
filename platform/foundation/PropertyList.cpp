/*
 * Parses an XML property list into ordered JSON by driving expat through three callbacks that
 * forward to a Builder. The Builder keeps a stack of open dictionaries and arrays, each with a key
 * awaiting its value. A leaf gathers its text and, on closing, attaches to the innermost open
 * container, or becomes the root when none is open. The first misplaced element or text stops
 * expat, and parse() then gives nothing; a document with no root value, or with two, gives nothing
 * as well.
 */
#include "platform/foundation/PropertyList.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <expat.h>

namespace platform {

namespace {

// Builds the value while expat walks the document. Any element or text out of
// place marks the document as bad; the parse then stops.
class Builder {
public:
    explicit Builder(XML_Parser parser) : parser_(parser) {}

    void start(std::string_view name)
    {
        if (bad_)
            return;
        // An element inside a leaf, as in a string holding markup, is refused.
        if (inLeaf_)
            return fail();
        text_.clear();
        if (name == "plist") {
            // "plist" is accepted only as the outermost element.
            if (depth_++ != 0)
                fail();
            return;
        }
        ++depth_;
        if (name == "dict" || name == "array") {
            if (open_.size() == static_cast<std::size_t>(PropertyList::kMaxDepth))
                return fail();
            open_.push_back({name == "dict" ? nlohmann::ordered_json::object() : nlohmann::ordered_json::array(),
                             std::nullopt});
            return;
        }
        static constexpr std::string_view kLeaves[] = {"key", "string", "integer", "real", "true",
                                                       "false", "date", "data"};
        // "date" and "data" are kept as their raw text; any element name not listed is refused.
        for (auto leaf : kLeaves)
            if (name == leaf) {
                inLeaf_ = true;
                return;
            }
        fail();
    }

    void end(std::string_view name)
    {
        if (bad_)
            return;
        --depth_;
        if (name == "plist")
            return;
        if (name == "dict" || name == "array") {
            Open container = std::move(open_.back());
            open_.pop_back();
            // A dictionary that closes with a key still awaiting its value is refused.
            if (container.pendingKey)
                fail();
            attach(std::move(container.value));
            return;
        }
        inLeaf_ = false;
        std::string text = std::move(text_);
        text_.clear();
        if (name == "key") {
            // A key must sit directly in a dictionary and may not follow another key.
            if (open_.empty() || !open_.back().value.is_object() || open_.back().pendingKey)
                return fail();
            open_.back().pendingKey = std::move(text);
        } else if (name == "integer") {
            char* stop = nullptr;
            errno = 0;
            long long number = std::strtoll(text.c_str(), &stop, 10);
            // strtoll skips leading blanks, so " 5" is read but "5 " is refused. Empty text and
            // numbers beyond long long's range are refused; errno was reset so that ERANGE comes
            // from this call.
            if (text.empty() || *stop != '\0' || errno == ERANGE)
                return fail();
            attach(number);
        } else if (name == "real") {
            char* stop = nullptr;
            double number = std::strtod(text.c_str(), &stop);
            // A JSON number is finite: "nan" and "inf" have no kind to become.
            if (text.empty() || *stop != '\0' || !std::isfinite(number))
                return fail();
            attach(number);
        } else if (name == "true" || name == "false") {
            // Any text inside true or false is dropped.
            attach(name == "true");
        } else {
            attach(std::move(text));
        }
    }

    void characters(std::string_view data)
    {
        if (bad_)
            return;
        // expat may hand one leaf's text over in several pieces, hence the append. Blanks between
        // elements are ignored; any other text outside a leaf is refused.
        if (inLeaf_)
            text_ += data;
        else if (data.find_first_not_of(" \t\r\n") != std::string_view::npos)
            fail();
    }

    std::optional<nlohmann::ordered_json> result()
    {
        if (bad_ || !root_ || !open_.empty())
            return std::nullopt;
        // The root is moved out, so result() gives it once.
        return std::move(root_);
    }

private:
    struct Open {
        nlohmann::ordered_json value;
        std::optional<std::string> pendingKey;
    };

    void attach(nlohmann::ordered_json value)
    {
        if (open_.empty()) {
            if (root_)
                return fail();
            root_ = std::move(value);
            return;
        }
        Open& parent = open_.back();
        if (parent.value.is_array()) {
            parent.value.push_back(std::move(value));
        } else if (parent.pendingKey) {
            // A repeated key replaces the earlier value, which keeps its first position in the
            // ordered object.
            parent.value[*parent.pendingKey] = std::move(value);
            parent.pendingKey.reset();
        } else {
            fail(); // a dictionary value without its key
        }
    }

    void fail()
    {
        // Stopping the parser makes XML_Parse report an error, which parse() turns into nothing.
        if (!bad_)
            XML_StopParser(parser_, XML_FALSE);
        bad_ = true;
    }

    XML_Parser parser_;
    std::vector<Open> open_;
    std::optional<nlohmann::ordered_json> root_;
    std::string text_;
    int depth_ = 0;
    bool inLeaf_ = false;
    bool bad_ = false;
};

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char**)
{
    // Attributes are ignored.
    static_cast<Builder*>(user)->start(name);
}

void XMLCALL onEnd(void* user, const XML_Char* name)
{
    static_cast<Builder*>(user)->end(name);
}

void XMLCALL onCharacters(void* user, const XML_Char* data, int length)
{
    static_cast<Builder*>(user)->characters(std::string_view(data, static_cast<std::size_t>(length)));
}

} // namespace

std::optional<nlohmann::ordered_json> PropertyList::parse(std::string_view xml)
{
    // XML_Parse takes an int length, so larger texts are refused.
    if (xml.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    // The given encoding overrides any encoding named in the document.
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser)
        return std::nullopt;
    Builder builder(parser);
    XML_SetUserData(parser, &builder);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onCharacters);
    // The whole document goes in a single final call.
    bool parsed = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    if (!parsed)
        return std::nullopt;
    return builder.result();
}

std::optional<nlohmann::ordered_json> PropertyList::read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // The whole file is read into memory before parsing.
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(xml);
}

} // namespace platform
