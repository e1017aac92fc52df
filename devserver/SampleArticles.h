#pragma once

#include <filesystem>

namespace devserver {

class DevServer;

// The article pages of the stand-in page server, each made from its own
// record (see devserver/data/README.md): the article page
// `/ui/Article/Detail.html?Id=N` (also as an `ArticleRead` link,
// `/ui//Article/ArticleRead/N`) with the record's title, time, picture and
// body, a live item's with its state, and the full-screen live page
// `/ui/Page/Live.html?Id=N` of a live item. The records are the articles of the
// folder's lists (every object of its JSON files whose "Url" is the article
// page of its own "Id"); the bodies are `articles/bodies.json` (a folder
// without it has none), and an article without one shows its summary. An id
// of no record answers 404.
class SampleArticles {
public:
    // Registers the handlers on `server`, which must outlive them.
    static void install(DevServer& server, const std::filesystem::path& folder);
};

} // namespace devserver
