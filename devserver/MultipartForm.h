#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "devserver/RequestFraming.h"

namespace devserver {

// One part of a multipart/form-data body: a field, or a file when it has a
// file name. Its content is the body's own bytes, never copied: it is good
// while the body is.
struct FormPart {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string_view content;
    bool isFile = false;
};

// Reads a multipart/form-data body whole, in one pass: it begins with its
// first delimiter ("--" and the boundary, then CR LF), each part has a head
// of header lines with a Content-Disposition of form-data and a name, and
// the body ends with the closing delimiter ("--" after the boundary); what
// follows that is ignored, as RFC 2046 has it. A part's head is held to a
// request head's bounds, the parts to `maxParts` and their names to
// `maxNameBytes` (413); anything else malformed is refused 400. The time it
// takes is linear in the body, whatever its bytes.
class MultipartForm {
public:
    struct Limits {
        std::size_t maxParts;
        std::size_t maxNameBytes;
    };

    // The boundary a Content-Type names ("multipart/form-data; boundary=..."),
    // or "" when it names none or one RFC 2046 does not allow.
    static std::string boundaryOf(std::string_view contentType);

    static std::variant<std::vector<FormPart>, Refusal> read(std::string_view body, std::string_view boundary,
                                                             Limits limits);
};

} // namespace devserver
