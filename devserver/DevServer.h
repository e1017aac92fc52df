#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devserver/RecordedRequest.h"
#include "devserver/Reply.h"
#include "devserver/SampleData.h"

namespace devserver {

class BoundedHttpServer;
struct WireReply;
struct WireRequest;

// The local stand-in of the outlet's servers: an HTTP server on 127.0.0.1 with
// a free port that answers from handlers, canned replies and sample data, can
// misbehave on chosen paths, and records the requests it receives: it counts
// those to the paths it has (a handler's, a prefix handler's, a canned
// reply's, a fault's, a steering's or the sample data's; never a 404's, whose
// paths a client makes up) and keeps the latest kKeptRequests whole within
// kKeptBytes, a 404's too, so a server that runs for long stays within its
// memory.
//
// A client's work is bounded (see BoundedHttpServer.h for the door: how a
// request is read, its time-outs, threads and bounds): a body longer than
// kMaxBodyBytes, for any method, is answered 413 before it is read on; a form
// of more than kMaxFormFields fields, or a field name longer than
// kMaxNameBytes, 413, a multipart body that is not well formed 400, and a
// query of more than kMaxQueryFields fields or with a name longer than
// kMaxNameBytes 414, before anything is recorded, and the connection ends;
// nothing of it is counted or kept. The kept requests' byte budget counts
// what keeping each takes of memory, the records of its fields, headers and
// files with their texts and a body held in memory; a body on disk (a large
// upload's) counts against their disk budget instead, and its files are
// views of it, never copied.
//
// A request is answered by the first of: the faults of its path, a handler for
// its method and path, a canned reply for its path, the handler of the longest
// path prefix for its method, the sample data; else 404. The gate, when one is
// set, sees each request that a handler or the sample data would answer first,
// and its refusal answers instead. A handler that throws is answered with a
// refusal (Code kFailedCode and a Message), never with a server error; a
// fault's own callback (rewriteBody's, steer's, holdArrivals') that throws is
// the test's slip, and its request is answered 500 with a text naming the
// callback and what it threw.
// Everything here is thread-safe; handlers run on the server's threads.
// A handler or steering replaced, or ended by clearFaults(), may still be
// running for a request taken just before, until the server stops: it holds
// what it uses (captured by value or shared), never a reference to something
// its owner lets go first.
class DevServer {
public:
    using Handler = std::function<Reply(const RecordedRequest&)>;
    // A refusal of the request, or nothing to let it through.
    using Gate = std::function<std::optional<Reply>(const RecordedRequest&)>;
    // What to do with one steered request besides the reply: hold it back
    // `delaySeconds` first, and then drop the connection instead of answering,
    // or send only the first half of the body (as closeMidBody does).
    struct Steer {
        double delaySeconds = 0;
        bool drop = false;
        bool cutMidBody = false;
    };
    // Sees each request of a steered path with the reply it would get, may
    // change that reply, and says how to send it.
    using Steering = std::function<Steer(const RecordedRequest&, Reply&)>;

    static constexpr std::size_t kKeptRequests = 1000;
    // What the kept requests hold in memory, and of their bodies' files on disk.
    static constexpr std::size_t kKeptBytes = 64 * 1024 * 1024;
    static constexpr std::size_t kKeptDiskBytes = 128 * 1024 * 1024;
    // The largest body the app sends is a news tip with five camera photos,
    // each scaled by 0.9 and written as PNG, in a zip (which cannot shrink
    // them): a 12-megapixel photo (4032 x 3024) becomes 3629 x 2722 pixels,
    // about 1.7 bytes a pixel for a photograph's detail even after its
    // quality-0.1 JPEG pass, so about 16.8 MB each and 85 MB for five. The
    // bound leaves half as much again, for photos of finer detail.
    static constexpr std::size_t kMaxBodyBytes = 128 * 1024 * 1024;
    // The app's largest form has a dozen fields.
    static constexpr std::size_t kMaxFormFields = 1024;
    // The app's queries have a few fields, each name a word.
    static constexpr std::size_t kMaxQueryFields = 256;
    static constexpr std::size_t kMaxNameBytes = 256;
    static constexpr int kFailedCode = 10500;

    DevServer();
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds 127.0.0.1 (or another local address) on a free port (or the port
    // given) and serves until stop(); throws std::runtime_error when the server
    // cannot start.
    void start(const std::string& address = "127.0.0.1", int port = 0);
    void stop();

    int port() const { return port_; }
    // The bytes of replies in flight now, as the door's budget counts them.
    std::size_t bytesInFlight() const;
    // The bytes bodies' files take on disk now, the kept requests' included.
    std::size_t bodyBytesOnDisk() const;
    std::string baseUrl() const;
    std::string url(const std::string& path) const { return baseUrl() + path; }

    void handle(const std::string& method, const std::string& path, Handler handler);
    // A handler for every path that begins with `prefix` (paths with an id in them).
    void handlePrefix(const std::string& method, const std::string& prefix, Handler handler);
    void setGate(Gate gate);
    void setReply(const std::string& path, int status, std::string body,
                  std::string contentType = "application/json; charset=utf-8");
    // Serves the sample data of `folder` (see devserver/data/README.md); throws
    // std::runtime_error when its route table is missing or malformed.
    void loadSampleData(const std::filesystem::path& folder);

    // Faults of one path, applied before anything else answers it. A delay
    // holds the reply back and then lets the rest apply; it is held on the
    // server's own clock, as a steering's delay and a trickle are, and holds
    // none of the server's threads meanwhile.
    void delay(const std::string& path, double seconds);
    void fail(const std::string& path, int status);
    void closeConnection(const std::string& path);
    // Answers the path as usual, so that whatever its handler does is done (an
    // order made, coins spent), then drops the connection instead of sending
    // the answer: a reply lost on its way back.
    void loseAnswer(const std::string& path);
    void garbage(const std::string& path);
    // Sends the path's reply one byte every `seconds`, its length declared up front.
    void trickle(const std::string& path, double seconds);
    // Answers with `bytes` bytes of filler, with their length declared or chunked.
    void flood(const std::string& path, std::size_t bytes, bool declareLength);
    // Sends the status, the headers and the first half of the body the path
    // would get, then closes the connection: a reply cut off mid-body.
    void closeMidBody(const std::string& path);
    // Answers the path with a redirect of that status to `location`; with
    // `keepQuery`, the query the request came with goes on to the new address
    // too, as servers that move a page keep its parameters.
    void redirect(const std::string& path, std::string location, int status = 302, bool keepQuery = false);
    // Answers the path as usual, with the body passed through `rewrite`.
    void rewriteBody(const std::string& path, std::function<std::string(const std::string&)> rewrite);
    // Decides every request of the path on its own, from what it asks: a test
    // that starts several requests at once ties each reply and each delay to
    // the request it answers, never to the order of their arrival. The
    // path's other faults do not apply meanwhile; clearFaults() ends it.
    void steer(const std::string& path, Steering steering);
    // Takes each request of the path in only once `arrival` has returned for
    // it, as if the server's threads read it that late: until then it is
    // neither kept, counted nor answered. A request already on the wire when
    // the app cancels it still arrives, and may arrive after newer ones: a
    // test holds it here (with a Gate) to make it do so, where a gate or a
    // steering would keep it first and only hold its answer. clearFaults()
    // ends it.
    using Arrival = std::function<void(const RecordedRequest&)>;
    void holdArrivals(const std::string& path, Arrival arrival);
    void clearFaults();

    // The requests kept, oldest first.
    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    // Every request to the path since the last clearRequests(), kept or not;
    // 0 for a path the server has nothing for.
    std::size_t requestCount(const std::string& path) const;
    // How many requests the server has received since it was made, answered
    // or not, kept or not; clearRequests() leaves it: a mark for requestsSince().
    std::size_t receivedCount() const;
    // The requests received since receivedCount() answered `mark`, answered or
    // not, oldest first; nothing when some of them are no longer kept (later
    // ones pushed them out, or clearRequests() dropped them), so that what is
    // read is all that came.
    std::optional<std::vector<RecordedRequest>> requestsSince(std::size_t mark) const;
    void clearRequests();

private:
    struct Faults {
        double delaySeconds = 0;
        int failStatus = 0;
        bool closeConnection = false;
        bool loseAnswer = false;
        bool garbage = false;
        double trickleSeconds = 0;
        std::size_t floodBytes = 0;
        bool floodDeclared = false;
        bool closeMidBody = false;
        std::string redirectTo;
        int redirectStatus = 0;
        bool redirectKeepsQuery = false;
        std::function<std::string(const std::string&)> rewrite;
    };

    WireReply serve(WireRequest& request);
    WireReply serveSteered(const RecordedRequest& recorded, const Steering& steering);
    // The reply the path's faults make of the request, its delay past.
    WireReply serveFaults(const RecordedRequest& recorded, const Faults& faults);
    Reply answer(const RecordedRequest& request);
    Reply answerOrThrow(const RecordedRequest& request);
    // The handler of the longest prefix of "METHOD /path" (the mutex held).
    std::optional<Handler> longestPrefixHandler(const std::string& route) const;
    // Whether something of the server's answers the request's path (the mutex held).
    bool routed(const RecordedRequest& request) const;
    // Keeps the request, dropping the oldest beyond the count and the byte budget (the mutex held).
    void keep(std::shared_ptr<const RecordedRequest> request);

    std::unique_ptr<BoundedHttpServer> server_;
    std::string address_ = "127.0.0.1";
    int port_ = -1;

    mutable std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, Handler> prefixHandlers_;
    std::map<std::string, Reply> replies_;
    std::map<std::string, Faults> faults_;
    std::map<std::string, Steering> steerings_;
    std::map<std::string, Arrival> arrivals_;
    Gate gate_;
    std::optional<SampleData> sampleData_;
    // Shared with the request being answered, so that keeping one copies nothing.
    std::deque<std::shared_ptr<const RecordedRequest>> requests_;
    std::size_t keptBytes_ = 0;
    std::size_t keptDiskBytes_ = 0;
    std::size_t receivedCount_ = 0;
    std::map<std::string, std::size_t> requestCounts_;
};

} // namespace devserver
