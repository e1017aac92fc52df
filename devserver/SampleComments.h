#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace devserver {

class DevServer;
class Door;

// The comments of the stand-in content server, read from `comments/` of the
// sample data folder, with the comments and replies that readers post kept in
// memory while the server runs (see devserver/data/README.md): the comment
// lists by target and page, their threads, the posting of a comment or reply
// by a signed-in reader, an article's counts, and the user's own comments and
// the comments on them. An article's counts tell whether the reader of the
// request keeps it among their favourites ("IsCollected").
class SampleComments {
public:
    // Whether the reader (by key) keeps the article (by id) among their favourites.
    using ArticleFavourite = std::function<bool(const std::string& user, const std::string& id)>;
    // Files an entry of "我的评论" (a review of a shop or goods) for the reader
    // (by key), first, counted in the profile's "CommentCount".
    using OwnComment = std::function<void(const std::string& user, nlohmann::json entry)>;

    // Registers the handlers on `server`, which must outlive them.
    static OwnComment install(DevServer& server, const std::filesystem::path& folder, std::shared_ptr<Door> door,
                              ArticleFavourite favourite);
};

} // namespace devserver
