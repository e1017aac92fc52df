// The stand-in server's first page of a list that readers post to, as the list
// grows: the replies to one comment, and the poster's own comments ("我的评论"),
// with none, 1,000, 5,000 and 20,000 posted. The figure is the process's CPU
// time (the server's threads too) for one page of fifteen; a page found in
// what it holds costs the same at 20,000 as at 1,000, and the list of none
// (the sample records alone) is the peer they are read beside.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include <httplib.h>

#include "devserver/DevServer.h"
#include "devserver/SampleRoutes.h"

namespace {

constexpr const char* kPageToken = "c0ffee15-sample-token-13800138000";
constexpr const char* kPagedComment = "7001";

struct PagedList {
    const char* name;
    const char* path;
};
const PagedList kPagedLists[] = {
    {"replies", "/webapi/CommentApi/GetComments/7001?TypeValue=11&Page=1&PageSize=15"},
    {"own comments", "/api/User/QueryCommentWithMe/me?Token=c0ffee15-sample-token-13800138000&Page=1&PageSize=15"},
};

void BM_FirstPageOfAPostedList(benchmark::State& state)
{
    const auto posted = state.range(0);
    const PagedList& list = kPagedLists[state.range(1)];
    devserver::DevServer server;
    server.start();
    server.loadSampleData(QUELMORA_SAMPLE_DATA_DIR);
    devserver::SampleRoutes::install(server, QUELMORA_SAMPLE_DATA_DIR);
    httplib::Client client("127.0.0.1", server.port());
    client.set_keep_alive(true);
    // A form goes out in two writes, which a delayed acknowledgement would hold up.
    client.set_tcp_nodelay(true);
    for (long long i = 0; i < posted; ++i) {
        const auto reply = client.Post("/webapi/Article/Comment", httplib::Params{{"ArticleId", kPagedComment},
                                                                                   {"TypeValue", "11"},
                                                                                   {"Detail", "第" + std::to_string(i) + "条回复"},
                                                                                   {"Token", kPageToken}});
        if (!reply || reply->body.find("评论成功") == std::string::npos)
            throw std::runtime_error("a reply was not posted");
    }
    for (auto _ : state) {
        const auto page = client.Get(list.path);
        if (!page || page->status != 200)
            throw std::runtime_error("no page");
        benchmark::DoNotOptimize(page->body);
    }
    state.SetLabel(std::string(list.name) + ", " + std::to_string(posted) + " posted");
    server.stop();
}
BENCHMARK(BM_FirstPageOfAPostedList)
    ->ArgsProduct({{0, 1000, 5000, 20000}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
