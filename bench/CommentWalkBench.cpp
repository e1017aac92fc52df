// The real program `quelmora` behind an outlet that makes up comments without
// end, driven from outside as a reader walks it: the comment list of an
// article, or the replies of one comment, pulled up page after page. The
// outlet is the stand-in server with the sample data, whose comment lists go
// on past any page (fifteen comments a page, of one to five lines each). The
// figure is the program's CPU time (every thread of it) for each list request,
// in the first fifth of the pull-ups beside the last fifth: a list whose page
// costs the same however long it grew keeps the two alike.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/ChildProgram.h"
#include "devserver/BaseUrlOverrides.h"
#include "devserver/DevServer.h"
#include "devserver/SampleRoutes.h"
#include "platform/foundation/Json.h"

namespace {

using nlohmann::json;

constexpr const char* kCommentsPrefix = "/webapi/CommentApi/GetComments/";
constexpr int kCommentsPageSize = 15;

const char* const kWalkLines[] = {"这条路早该修了，", "希望施工期间公交线路能及时调整，",
                                  "周边小区的居民出行会方便很多。"};

// Page `page` of the comments on one target, hot or latest: fifteen comments
// of their own ids and of one to five lines, on every page there is.
json commentPage(const std::string& target, long long page, bool hot)
{
    json comments = json::array();
    for (int i = 0; i < kCommentsPageSize; ++i) {
        const long long n = page * kCommentsPageSize + i + (hot ? 5000000 : 0);
        std::string detail = "第" + std::to_string(n) + "条：";
        for (long long line = 0; line <= (n * 7) % 5; ++line)
            for (const char* part : kWalkLines)
                detail += part;
        comments.push_back({{"Idx", 800000 + n},
                            {"TypeIndex", target},
                            {"TypeValue", "4"},
                            {"HeadImg", ""},
                            {"UserName", "读者" + std::to_string(n % 97)},
                            {"Detail", detail},
                            {"PostDate", "2026-03-01T08:00:00"},
                            {"CommentCount", n % 4},
                            {"ZambiaCount", n % 9},
                            {"ArticleTitle", "霁川地铁三号线今日开通试运营"}});
    }
    return {{"Data", comments}};
}

// Serves every comment list without end; `asked` counts the requests.
void serveEndlessComments(devserver::DevServer& server, const std::shared_ptr<std::atomic<std::size_t>>& asked)
{
    server.handlePrefix("GET", kCommentsPrefix, [asked](const devserver::RecordedRequest& request) {
        ++*asked;
        const std::string target = request.path.substr(std::string(kCommentsPrefix).size());
        long long page = 1;
        if (auto named = request.queryValue("Page"))
            page = std::max(1LL, platform::json::longValue(*named));
        const bool hot = request.queryValue("IsHot") == "1";
        return devserver::Reply{200, commentPage(target, page, hot).dump(), "application/json; charset=utf-8", {}};
    });
}

using Program = bench::ChildProgram;

// Sends the commands, then one that prints a marker, and reads the program's
// output until the marker has come: the commands before it have all run.
std::string run(const Program& program, const std::string& commands)
{
    static int markers = 0;
    const std::string marker = "walk-marker-" + std::to_string(++markers);
    const std::string text = commands + "defaults " + marker + "\n";
    if (::write(program.input, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("the program took no commands");
    std::string seen;
    char buffer[4096];
    while (seen.find(marker) == std::string::npos) {
        const ssize_t got = ::read(program.output, buffer, sizeof buffer);
        if (got <= 0)
            throw std::runtime_error("the program ended");
        seen.append(buffer, static_cast<std::size_t>(got));
    }
    return seen;
}

void finish(Program& program)
{
    bench::finishChildProgram(program, "quit\n");
}

// The CPU time every thread of the process has had, in seconds.
double processCpuSeconds(pid_t pid)
{
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        unsigned long long ns = 0;
        if (stat >> ns)
            total += double(ns) / 1e9;
    }
    return total;
}

// How a signed-in reader reaches the comment list from the news home: an
// article, then its toolbar's comment button.
const char* const kToCommentList = "tap 霁川地铁三号线今日开通试运营\nwait 2\ntap #102\nwait 2\n";
// The first comment's reply button opens its thread.
const char* const kToReplies = "tap comCountImg\nwait 2\n";
const char* const kSignIn =
    "login\nwait 1\ntap 请输入用户名\ntype 13800138000\ntap 请输入密码\ntype quelmora1\ntap logInImg\nwait 2\n";

enum class WalkList { Comments, Replies };

void BM_CommentWalk(benchmark::State& state, WalkList walked)
{
    const int pullUps = static_cast<int>(state.range(0));
    for (auto _ : state) {
        devserver::DevServer server;
        server.loadSampleData(QUELMORA_SAMPLE_DATA_DIR);
        devserver::SampleRoutes::install(server, QUELMORA_SAMPLE_DATA_DIR);
        auto asked = std::make_shared<std::atomic<std::size_t>>(0);
        serveEndlessComments(server, asked);
        server.start();
        const auto home = std::filesystem::temp_directory_path() / ("comment-walk-" + std::to_string(::getpid()));
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        const auto settings = home.parent_path() / (home.filename().string() + "-settings.json");
        std::ofstream(settings) << devserver::BaseUrlOverrides::pointingAt(server.baseUrl()).dump();

        Program program = bench::spawnChildProgram({QUELMORA_PROGRAM, "--settings", settings.string(), "--home", home.string()});
        std::vector<double> cpu;
        std::vector<std::size_t> requests;
        try {
            run(program, "wait 4\n");
            run(program, kSignIn);
            run(program, kToCommentList);
            if (walked == WalkList::Replies)
                run(program, kToReplies);
            const std::string shown = run(program, "screen\n");
            const char* expected = walked == WalkList::Replies ? "screen: PerComViewController" : "screen: ComListViewController";
            if (shown.find(expected) == std::string::npos)
                throw std::runtime_error("the walk did not reach its list:\n" + shown);
            for (int i = 0; i < pullUps; ++i) {
                cpu.push_back(processCpuSeconds(program.pid));
                requests.push_back(*asked);
                // A thread shows its replies a second after they come: the
                // pull-up waits for them, so that each asks for its own page.
                run(program, walked == WalkList::Replies ? "pullup\nwait 1.2\n" : "pullup\nwait 0.2\n");
            }
            cpu.push_back(processCpuSeconds(program.pid));
            requests.push_back(*asked);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
        }
        finish(program);
        std::filesystem::remove_all(home);
        std::filesystem::remove(settings);
        if (cpu.size() < 6)
            return;
        const std::size_t fifth = static_cast<std::size_t>(pullUps) / 5;
        auto perRequest = [&](std::size_t from, std::size_t to) {
            const double asked = double(requests[to] - requests[from]);
            return asked > 0 ? (cpu[to] - cpu[from]) * 1000 / asked : 0.0;
        };
        const double first = perRequest(0, fifth);
        const double last = perRequest(cpu.size() - 1 - fifth, cpu.size() - 1);
        state.counters["first_fifth_ms"] = first;
        state.counters["last_fifth_ms"] = last;
        state.counters["last_to_first"] = first > 0 ? last / first : 0;
        state.counters["requests"] = double(requests.back() - requests.front());
    }
}

BENCHMARK_CAPTURE(BM_CommentWalk, ArticleComments, WalkList::Comments)
    ->ArgName("pullups")
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_CommentWalk, CommentReplies, WalkList::Replies)
    ->ArgName("pullups")
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
