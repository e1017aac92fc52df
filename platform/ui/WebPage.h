#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What a web view knows of the page it shows: what its scripts answer and the
// links a reader can tap. Made from the HTML a server returned, or set per URL
// by the harness or the runner (WebPages).
struct WebPage {
    std::string title;
    std::string firstImage;  // the first image's absolute source
    std::string innerText;
    // The body's height in points; the web view's own height when not set.
    std::optional<double> offsetHeight;
    std::vector<std::string> links;  // absolute, in page order
    // Answers to scripts, by the script's text without surrounding blanks and
    // trailing semicolons; these win over everything else.
    std::map<std::string, std::string> scriptAnswers;
    // Answers of the page's own functions, by name: "fontZoom" answers for
    // "fontZoom(1.200000);". A page function without an answer returns the empty text.
    std::map<std::string, std::string> functionAnswers;
    // When set, loading the page fails with this message.
    std::optional<std::string> failure;
};

} // namespace platform
