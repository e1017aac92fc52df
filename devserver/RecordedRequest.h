#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devserver/RequestBody.h"

namespace devserver {

// One request as the stand-in server received it, kept so that a test can check
// what the app sent: fields and query parameters in the order they came. Its
// raw body and its files are views of the body as the door read it, which
// `received` holds (in memory, or mapped from its file on disk): a copy of
// the record shares it, and copies none of its bytes.
struct RecordedRequest {
    struct File {
        std::string field;
        std::string fileName;
        std::string contentType;
        std::string_view bytes;
    };
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    std::string method;
    std::string path;        // percent-decoded, without the query
    std::string query;       // raw, as sent after '?'
    Pairs queryParams;       // decoded
    Pairs formFields;        // urlencoded body fields, or the text parts of a multipart body
    std::vector<File> files; // the file parts of a multipart body
    Pairs headers;
    std::string_view body;   // raw body; empty for multipart, whose parts are above
    int peerPort = 0;        // the client's port: requests on one connection share it
    RequestBody received;    // what `body` and the files' bytes are views of

    // The first value of a query parameter, form field or header (header names
    // ignore case), or nothing when absent.
    std::optional<std::string> queryValue(const std::string& name) const;
    std::optional<std::string> formValue(const std::string& name) const;
    std::optional<std::string> header(const std::string& name) const;
    // What keeping it takes of memory, in bytes: the request itself, its
    // texts' storage, the records of its fields, headers and files, and what
    // its body holds in memory; its share of the server's kept requests.
    std::size_t bytes() const;
    // What keeping it takes of the disk: its body's file, if it has one.
    std::size_t diskBytes() const { return received.diskBytes(); }
};

} // namespace devserver
