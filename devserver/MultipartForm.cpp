/*
 * Parses a multipart/form-data body in one forward pass. read() checks the opening delimiter, then
 * for each part runs a fresh HeadReader over its header lines and takes the name and filename
 * through parametersOf(). It finds the part's end with one DelimiterSearch built for CR LF, "--"
 * and the boundary. Parts hold views into the body, not copies, and boundaryOf() uses the same
 * parameter parser on a Content-Type.
 */
#include "devserver/MultipartForm.h"

#include <strings.h>

#include <algorithm>

namespace devserver {

namespace {

bool startsWithName(std::string_view text, std::string_view name)
{
    return text.size() >= name.size() && ::strncasecmp(text.data(), name.data(), name.size()) == 0;
}

std::string_view outerBlanksTrimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The parameters after a value's first ';' ("form-data; name=\"a\""), each
// value unquoted; a ';' inside quotes belongs to the value.
std::vector<std::pair<std::string, std::string>> parametersOf(std::string_view value)
{
    std::vector<std::pair<std::string, std::string>> parameters;
    std::size_t at = value.find(';');
    // Each pass starts just after a ';', and a segment with no '=' before the next ';' is skipped.
    // For example, "a; b; c=1" skips "b" and keeps only (c, 1).
    while (at != std::string_view::npos && at < value.size()) {
        ++at;
        const std::size_t equals = value.find('=', at);
        const std::size_t semicolon = value.find(';', at);
        if (equals == std::string_view::npos || (semicolon != std::string_view::npos && semicolon < equals)) {
            at = semicolon;
            continue;
        }
        std::string name(outerBlanksTrimmed(value.substr(at, equals - at)));
        std::string text;
        std::size_t i = equals + 1;
        while (i < value.size() && (value[i] == ' ' || value[i] == '\t'))
            ++i;
        if (i < value.size() && value[i] == '"') {
            // Inside quotes a backslash makes the next byte literal, so a\"b gives a"b. The next
            // ';' is searched for from the closing quote, so a ';' inside the quotes is not taken.
            for (++i; i < value.size() && value[i] != '"'; ++i) {
                if (value[i] == '\\' && i + 1 < value.size())
                    ++i;
                text += value[i];
            }
            at = value.find(';', i);
        } else {
            const std::size_t end = value.find(';', i);
            text = outerBlanksTrimmed(value.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
            at = end;
        }
        parameters.emplace_back(std::move(name), std::move(text));
    }
    return parameters;
}

const std::string* parameter(const std::vector<std::pair<std::string, std::string>>& parameters, std::string_view name)
{
    // Names match without regard to case but must be the same length, so "Name" finds "name" but
    // "names" does not; the first match wins.
    for (const auto& [key, value] : parameters)
        if (key.size() == name.size() && startsWithName(key, name))
            return &value;
    return nullptr;
}

// Finds a delimiter in a body in time linear in both, whatever their bytes
// (Knuth, Morris and Pratt): a body of dashes never costs a boundary's
// length for each byte.
class DelimiterSearch {
public:
    explicit DelimiterSearch(std::string delimiter)
        : delimiter_(std::move(delimiter))
        , fallback_(delimiter_.size() + 1, 0)
    {
        // fallback_[j] is the length of the longest proper prefix of the delimiter that is also a
        // suffix of its first j bytes; for "abab" it holds 0,0,0,1,2.
        for (std::size_t i = 1, k = 0; i < delimiter_.size(); ++i) {
            while (k > 0 && delimiter_[i] != delimiter_[k])
                k = fallback_[k];
            if (delimiter_[i] == delimiter_[k])
                ++k;
            fallback_[i + 1] = k;
        }
    }

    std::size_t size() const { return delimiter_.size(); }

    std::size_t find(std::string_view text, std::size_t from) const
    {
        // k counts the delimiter bytes matched so far, and on a mismatch it falls back instead of
        // restarting, so each text byte is read once.
        for (std::size_t i = from, k = 0; i < text.size(); ++i) {
            while (k > 0 && text[i] != delimiter_[k])
                k = fallback_[k];
            if (text[i] == delimiter_[k] && ++k == delimiter_.size())
                return i + 1 - delimiter_.size();
        }
        return std::string_view::npos;
    }

private:
    std::string delimiter_;
    std::vector<std::size_t> fallback_;
};

Refusal malformedPart(std::string text)
{
    return {400, std::move(text)};
}

} // namespace

std::string MultipartForm::boundaryOf(std::string_view contentType)
{
    const std::string_view type = outerBlanksTrimmed(contentType.substr(0, contentType.find(';')));
    // The media type before the first ';', once blanks are trimmed, must be exactly
    // multipart/form-data in any case, or there is no boundary.
    if (type.size() != 19 || !startsWithName(type, "multipart/form-data"))
        return {};
    const auto parameters = parametersOf(contentType);
    const std::string* boundary = parameter(parameters, "boundary");
    // A boundary is refused when it is empty, longer than 70 bytes or ends in a space, and then
    // when any byte is outside the set below.
    if (!boundary || boundary->empty() || boundary->size() > 70 || boundary->back() == ' ')
        return {};
    const bool allowed = std::all_of(boundary->begin(), boundary->end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
               || std::string_view("'()+_,-./:=? ").find(c) != std::string_view::npos;
    });
    return allowed ? *boundary : std::string();
}

std::variant<std::vector<FormPart>, Refusal> MultipartForm::read(std::string_view body, std::string_view boundary,
                                                                 Limits limits)
{
    // The opening delimiter has no leading CR LF, unlike every later one, so it is checked here on
    // its own.
    const std::string opening = "--" + std::string(boundary) + "\r\n";
    if (boundary.empty() || !body.starts_with(opening))
        return malformedPart("a multipart body begins with its boundary");
    const DelimiterSearch delimiter("\r\n--" + std::string(boundary));
    std::vector<FormPart> parts;
    std::size_t at = opening.size();
    for (;;) {
        HeadReader head(HeadReader::Kind::Fields);
        at += head.take(body.data() + at, body.size() - at);
        if (head.state() == HeadReader::State::Refused) {
            // A part head too big for the reader's bounds is treated as too large a request, like
            // the other size refusals, and not as a malformed one.
            if (head.refusal().status == 431)
                return Refusal{413, "request too large"};
            return malformedPart("a part's head: " + head.refusal().text);
        }
        if (head.state() != HeadReader::State::Ended)
            return malformedPart("a part's head ends with an empty line");
        const std::string disposition = head.head().value("Content-Disposition");
        const auto parameters = parametersOf(disposition);
        const std::string* name = parameter(parameters, "name");
        if (!startsWithName(outerBlanksTrimmed(disposition), "form-data") || !name)
            return malformedPart("a part is form-data with a name");
        // The count is checked before this part is added, so with maxParts of 2 two parts pass and
        // a third is refused.
        if (parts.size() >= limits.maxParts || name->size() > limits.maxNameBytes)
            return Refusal{413, "request too large"};
        const std::size_t end = delimiter.find(body, at);
        if (end == std::string_view::npos)
            return malformedPart("a part ends with the boundary");
        FormPart part;
        part.name = *name;
        if (const std::string* fileName = parameter(parameters, "filename")) {
            part.isFile = true;
            part.fileName = *fileName;
        }
        part.contentType = head.head().value("Content-Type");
        // The content stops before the CR LF that starts the next delimiter, so that line break is
        // not part of the content.
        part.content = body.substr(at, end - at);
        parts.push_back(std::move(part));
        at = end + delimiter.size();
        // After a delimiter, "--" closes the body and whatever follows is left unread, while CR LF
        // starts the next part's head.
        const std::string_view after = body.substr(at, 2);
        if (after == "--")
            return parts;
        if (after != "\r\n")
            return malformedPart("a boundary ends its line");
        at += 2;
    }
}

} // namespace devserver
