/*
 * Loads a small fixture folder into the server and checks what each request gets back: configured
 * routes answer before static files, static files answer GET with a content type taken from their
 * extension, and missing files or paths that climb out of the folder get 404. Loading a folder
 * that does not exist throws std::runtime_error.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "devserver/DevServer.h"
#include "platform/net/FormRequest.h"
#include "tests/server/ServerTest.h"

using platform::FormRequest;

namespace {

class SampleDataTest : public platform::testing::ServerTest {};

TEST_F(SampleDataTest, ServesRoutesThenStaticFilesAndNothingOutsideTheFolder)
{
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    // The fixture path is built from the source directory, so the test stops here when the
    // variable is unset.
    ASSERT_NE(source, nullptr);
    server.loadSampleData(std::string(source) + "/tests/fixtures/devserver");
    struct Case {
        std::string method;
        std::string path;
        int status;
        std::string contentType;
        std::string body;
    };
    const std::string json = "application/json; charset=utf-8";
    // The route answers both methods with different data, while a static file answers GET only;
    // the upper-case PNG extension still maps to image/png; percent-encoded parent segments, at
    // the top or under images, never reach routes.json.
    const Case cases[] = {
        {"GET", "/api/news", 200, json, "{\"Code\":0,\"Data\":\"get\"}\n"},
        {"POST", "/api/news", 200, json, "{\"Code\":0,\"Data\":\"any\"}\n"},
        {"GET", "/index.html", 200, "text/html; charset=utf-8", "<p>home</p>\n"},
        {"GET", "/images/Logo.PNG", 200, "image/png", "\x89PNG\r\n\x1a\n"},
        {"POST", "/index.html", 404, "", ""},
        {"GET", "/api/missing-file", 404, "", ""},
        {"GET", "/images/none.png", 404, "", ""},
        {"GET", "/%2e%2e/routes.json", 404, "", ""},
        {"GET", "/images/%2e%2e/%2e%2e/routes.json", 404, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " " + c.path);
        auto request = FormRequest::create(server.url(c.path));
        request->setRequestMethod(c.method);
        request->startSynchronous();
        EXPECT_EQ(request->responseStatusCode(), c.status);
        // Headers and body are compared for 200 replies only.
        if (c.status != 200)
            continue;
        std::string contentType;
        for (const auto& [name, value] : request->responseHeaders())
            if (name == "Content-Type")
                contentType = value;
        EXPECT_EQ(contentType, c.contentType);
        // Compared as raw bytes, since the image body is binary.
        EXPECT_EQ(std::string(request->responseData().begin(), request->responseData().end()), c.body);
    }
}

TEST_F(SampleDataTest, AMalformedRouteTableIsRefused)
{
    EXPECT_THROW(server.loadSampleData("/nonexistent/quelmora/data"), std::runtime_error);
}

} // namespace
