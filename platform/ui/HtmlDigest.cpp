/*
 * Pulls the title, the first image, the links and the readable body text out of HTML in a single
 * forward scan, without building a tree. nextTag finds each tag using a lower-cased copy of the
 * input. digest copies the text between tags into a body buffer and reacts to a few tag names;
 * decodeEntities and then tidyText turn that buffer into lines. Attribute values are read with
 * attribute and decoded, and link and image addresses go through resolve. Resolve splits the base
 * into origin, path and query and normalises dot segments. Malformed input does not stop the scan:
 * unclosed quotes, comments and raw-text elements simply run on.
 */
#include "platform/ui/HtmlDigest.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/foundation/Text.h"

namespace platform {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Encodes one code point as UTF-8; zero, surrogates and anything above U+10FFFF become U+FFFD.
// Example: 0xE9 takes the two-byte branch, 0xC0|3 then 0x80|0x29, giving C3 A9.
void appendUtf8(std::string& out, unsigned long cp)
{
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Character references: the common named ones and every numeric one. Others stay as written.
std::string decodeEntities(std::string_view s)
{
    static const std::pair<const char*, const char*> kNamed[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "},
    };
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        // A reference must close with ';' within ten characters of the '&'; otherwise only the '&'
        // is emitted here and the following characters are copied as plain text on later passes.
        auto semi = s.find(';', i);
        if (semi == std::string_view::npos || semi - i > 10) {
            out += '&';
            continue;
        }
        std::string_view name = s.substr(i + 1, semi - i - 1);
        bool done = false;
        // A lone '#' is not numeric; it falls to the name lookup, matches nothing, and stays as
        // written.
        if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            std::string_view digits = name.substr(hex ? 2 : 1);
            unsigned long cp = 0;
            bool ok = !digits.empty();
            for (char c : digits) {
                int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : hex && std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(c) - 'a' + 10
                                                                             : -1;
                if (v < 0) {
                    ok = false;
                    break;
                }
                // Clamped at 0x110000 so a long digit run cannot overflow; appendUtf8 turns that
                // value into U+FFFD. Example: '&#x41;' reads 4, then 4*16+1 = 65, and appends 'A'.
                cp = std::min(cp * (hex ? 16 : 10) + v, 0x110000ul);
            }
            if (ok) {
                appendUtf8(out, cp);
                done = true;
            }
        } else {
            for (const auto& [entity, text] : kNamed)
                if (name == entity) {
                    out += text;
                    done = true;
                }
        }
        // On success the loop resumes after the ';'; on failure only the '&' is emitted and the
        // name is copied character by character.
        if (done)
            i = semi;
        else
            out += '&';
    }
    return out;
}

// Blanks collapsed to one space within lines; lines trimmed; blank lines dropped.
std::string tidyText(std::string_view s)
{
    std::string out, line;
    auto flush = [&] {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (!line.empty()) {
            if (!out.empty())
                out += '\n';
            out += line;
        }
        line.clear();
    };
    // Only '\n' ends a line; '\r', tabs and form feeds are blanks. Example: '  a \t b \n\n c '
    // gives 'a b\nc'. Leading blanks are skipped, the tab is absorbed into the space before it,
    // and flush drops the empty second line.
    for (char c : s) {
        if (c == '\n') {
            flush();
        } else if (isBlank(c)) {
            if (!line.empty() && line.back() != ' ')
                line += ' ';
        } else {
            line += c;
        }
    }
    flush();
    return out;
}

// The value of attribute `name` in the tag text `tag` (from "<" to ">").
std::optional<std::string> attribute(std::string_view tag, std::string_view name)
{
    std::string lower = text::toLower(tag);
    std::size_t pos = 0;
    // Matches are searched in the lower-cased copy, so `name` has to be given in lower case; the
    // value itself is cut from the original tag and keeps its case.
    while ((pos = lower.find(name, pos)) != std::string::npos) {
        // The name must follow a blank, '/' or a quote, so 'src' inside 'data-src' is skipped and
        // the search continues after it.
        bool startsWord = pos > 0 && (isBlank(lower[pos - 1]) || lower[pos - 1] == '/' || lower[pos - 1] == '"' || lower[pos - 1] == '\'');
        std::size_t i = pos + name.size();
        pos = i;
        if (!startsWord)
            continue;
        while (i < tag.size() && isBlank(tag[i]))
            ++i;
        if (i >= tag.size() || tag[i] != '=')
            continue;
        ++i;
        while (i < tag.size() && isBlank(tag[i]))
            ++i;
        // A '=' with nothing after it gives an empty value rather than none.
        if (i >= tag.size())
            return std::string();
        if (tag[i] == '"' || tag[i] == '\'') {
            auto end = tag.find(tag[i], i + 1);
            // An unclosed quote runs the value to the end of the tag text.
            if (end == std::string_view::npos)
                end = tag.size();
            return decodeEntities(tag.substr(i + 1, end - i - 1));
        }
        auto end = i;
        // An unquoted value ends at the first blank or '>'.
        while (end < tag.size() && !isBlank(tag[end]) && tag[end] != '>')
            ++end;
        return decodeEntities(tag.substr(i, end - i));
    }
    return std::nullopt;
}

struct Tag {
    std::string name;  // lower case, with "/" in front for a closing tag
    std::size_t begin = 0, end = 0;  // [begin, end) covers "<...>"
};

// The next tag at or after `from`; a comment is one tag named "!--".
std::optional<Tag> nextTag(std::string_view html, const std::string& lower, std::size_t from)
{
    auto lt = html.find('<', from);
    // A "<" not followed by a tag name, "/" or "!" is text, as in "a < b".
    while (lt != std::string_view::npos && lt + 1 < html.size() && !std::isalpha(static_cast<unsigned char>(html[lt + 1]))
           && html[lt + 1] != '/' && html[lt + 1] != '!')
        lt = html.find('<', lt + 1);
    if (lt == std::string_view::npos)
        return std::nullopt;
    // A comment is taken whole, up to and including '-->', or to the end of the input when
    // unclosed, so tags inside it are never seen.
    if (lower.compare(lt, 4, "<!--") == 0) {
        auto close = lower.find("-->", lt + 4);
        std::size_t end = close == std::string::npos ? html.size() : close + 3;
        return Tag{"!--", lt, end};
    }
    auto gt = html.find('>', lt + 1);
    // With no '>' left there is no tag; digest then appends the rest of the input as text.
    if (gt == std::string_view::npos)
        return std::nullopt;
    std::size_t i = lt + 1;
    std::string name;
    if (i < html.size() && html[i] == '/') {
        name += '/';
        ++i;
    }
    // The name is the run of letters, digits and '!' after '<' or '</', lower-cased. Examples:
    // '<!DOCTYPE html>' gives '!doctype', '</P >' gives '/p', and '<br/>' gives 'br'.
    while (i < gt && (std::isalnum(static_cast<unsigned char>(html[i])) || html[i] == '!'))
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i++])));
    return Tag{name, lt, gt + 1};
}

bool breaksLine(const std::string& name)
{
    // Opening and closing block tags both break a line, so a block's text stays apart from the
    // text around it.
    static const char* kBlocks[] = {"br", "p", "/p", "div", "/div", "li", "/li", "tr", "/tr", "h1", "/h1",
                                    "h2", "/h2", "h3", "/h3", "h4", "/h4", "h5", "/h5", "h6", "/h6"};
    for (const char* b : kBlocks)
        if (name == b)
            return true;
    return false;
}

// A scheme is a letter followed by letters, digits, '+', '-' or '.' up to the first ':'.
// 'mailto:x' has one; 'a/b:c' and '1x:y' do not.
bool hasScheme(const std::string& s)
{
    auto colon = s.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    if (!std::isalpha(static_cast<unsigned char>(s[0])))
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = s[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// "a/./b/../c" → "a/c", keeping a leading "/".
std::string normalizePath(const std::string& path)
{
    std::vector<std::string> out;
    auto pieces = text::split(path, "/");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto& p = pieces[i];
        bool last = i + 1 == pieces.size();
        if (p == ".") {
            if (last)
                out.push_back("");
        } else if (p == "..") {
            // The first piece is never popped, so '..' cannot climb past it.
            if (out.size() > 1)
                out.pop_back();
            // A '.' or '..' at the end leaves an empty piece, so the result keeps a trailing '/':
            // 'a/b/..' gives 'a/'.
            if (last)
                out.push_back("");
        } else {
            out.push_back(p);
        }
    }
    std::string joined;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i)
            joined += '/';
        joined += out[i];
    }
    return joined;
}

} // namespace

std::string HtmlDigest::resolve(const std::string& base, const std::string& reference)
{
    std::string ref = text::trim(reference);
    // A reference with its own scheme is already absolute and is returned trimmed.
    if (hasScheme(ref))
        return ref;
    auto schemeEnd = base.find("://");
    // Without '://' the base gives no origin, so the reference is returned as it stands.
    if (schemeEnd == std::string::npos)
        return ref;
    std::string scheme = base.substr(0, schemeEnd);
    auto authorityEnd = base.find_first_of("/?#", schemeEnd + 3);
    std::string origin = base.substr(0, authorityEnd);
    std::string rest = authorityEnd == std::string::npos ? "" : base.substr(authorityEnd);
    std::string pathAndQuery = rest.substr(0, rest.find('#'));
    std::string path = pathAndQuery.substr(0, pathAndQuery.find('?'));
    if (path.empty())
        path = "/";
    // An empty reference means the base itself, minus its fragment.
    if (ref.empty())
        return origin + pathAndQuery;
    if (ref.rfind("//", 0) == 0)
        return scheme + ":" + ref;
    if (ref[0] == '#')
        return origin + pathAndQuery + ref;
    if (ref[0] == '?')
        return origin + path + ref;
    auto tail = ref.find_first_of("?#");
    std::string refPath = ref.substr(0, tail);
    std::string refRest = tail == std::string::npos ? "" : ref.substr(tail);
    if (ref[0] == '/')
        return origin + normalizePath(refPath) + refRest;
    // A relative path replaces everything after the base path's last '/'; against '/d/p.html' the
    // directory is '/d/'.
    std::string directory = path.substr(0, path.rfind('/') + 1);
    return origin + normalizePath(directory + refPath) + refRest;
}

namespace {

// Without a layout engine a page has no height of its own; a body whose inline
// style fixes its height in pixels has that one.
std::optional<double> bodyHeight(std::string_view bodyTag)
{
    auto style = attribute(bodyTag, "style");
    if (!style)
        return std::nullopt;
    std::string lower = text::toLower(*style);
    // Only a standalone 'height' counts; one preceded by a letter, digit or '-', as in
    // 'line-height' or 'max-height', is skipped.
    for (std::size_t at = lower.find("height"); at != std::string::npos; at = lower.find("height", at + 1)) {
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(lower[at - 1])) || lower[at - 1] == '-'))
            continue;
        std::size_t i = at + 6;
        while (i < lower.size() && lower[i] == ' ')
            ++i;
        if (i >= lower.size() || lower[i] != ':')
            continue;
        ++i;
        while (i < lower.size() && lower[i] == ' ')
            ++i;
        std::size_t digits = i;
        while (i < lower.size() && (std::isdigit(static_cast<unsigned char>(lower[i])) || lower[i] == '.'))
            ++i;
        // The first standalone height decides. A value that is not a number followed by 'px', such
        // as '50%' or 'auto', gives no height, and later declarations are not read.
        if (i == digits || lower.compare(i, 2, "px") != 0)
            return std::nullopt;
        double value = std::strtod(lower.substr(digits, i - digits).c_str(), nullptr);
        // Example: 'height: 120px' gives 120; a value of 0, or 1e6 and above, gives none.
        return value > 0 && value < 1e6 ? std::optional<double>(value) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

WebPage HtmlDigest::digest(std::string_view html, const std::string& baseUrl)
{
    WebPage page;
    std::string lower = text::toLower(html);
    std::string body;
    // Input with no '<body' at all is read as a fragment whose text is all body.
    bool inBody = lower.find("<body") == std::string::npos;
    bool firstImageFound = false;
    std::size_t pos = 0;
    // Line ends in the source are blanks; only block tags break lines.
    auto appendText = [&](std::size_t from, std::size_t to) {
        if (!inBody)
            return;
        for (std::size_t i = from; i < to; ++i)
            body += html[i] == '\n' || html[i] == '\r' ? ' ' : html[i];
    };
    // Text between tags is copied before each tag is handled, so pos always sits just past the
    // last tag consumed.
    while (auto tag = nextTag(html, lower, pos)) {
        appendText(pos, tag->begin);
        pos = tag->end;
        std::string_view tagText = html.substr(tag->begin, tag->end - tag->begin);
        const std::string& name = tag->name;
        if (name == "title" || name == "script" || name == "style") {
            // Raw text up to the closing tag; a missing one ends the document.
            auto close = lower.find("</" + name, pos);
            std::size_t stop = close == std::string::npos ? html.size() : close;
            // Only the first title is kept; its text is decoded and tidied on its own, since raw
            // text never enters the body.
            if (name == "title" && page.title.empty())
                page.title = tidyText(decodeEntities(html.substr(pos, stop - pos)));
            if (close == std::string::npos) {
                pos = html.size();
                break;
            }
            auto gt = html.find('>', close);
            pos = gt == std::string_view::npos ? html.size() : gt + 1;
            continue;
        }
        if (name == "body") {
            inBody = true;
            if (auto height = bodyHeight(tagText))
                page.offsetHeight = height;
        }
        else if (name == "/body")
            inBody = false;
        else if (name == "img" && !firstImageFound) {
            if (auto src = attribute(tagText, "src")) {
                page.firstImage = resolve(baseUrl, *src);
                firstImageFound = true;
            }
        } else if (name == "a") {
            if (auto href = attribute(tagText, "href")) {
                std::string trimmed = text::trim(*href);
                // Empty hrefs, fragment-only links and javascript: links are left out; each kept
                // link is resolved against the page address.
                if (!trimmed.empty() && trimmed[0] != '#' && !text::startsWith(text::toLower(trimmed), "javascript:"))
                    page.links.push_back(resolve(baseUrl, trimmed));
            }
        }
        // Inline tags join their text; blocks and cells keep theirs apart.
        if (inBody && breaksLine(name))
            body += '\n';
        else if (inBody && (name == "td" || name == "th"))
            body += ' ';
    }
    appendText(pos, html.size());
    // Entities are decoded only after the tags are gone, so '&lt;b&gt;' in the text shows as '<b>'
    // rather than being read as a tag.
    page.innerText = tidyText(decodeEntities(body));
    return page;
}

} // namespace platform
