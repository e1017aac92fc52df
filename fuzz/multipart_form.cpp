// The stand-in server's reading of a multipart form, fed any body: it never
// crashes, holds its parts to their count and names to their length, and
// the parts it reads are what lies between the boundaries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "devserver/MultipartForm.h"
#include "fuzz/FuzzCheck.h"

using devserver::FormPart;
using devserver::MultipartForm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The body's first line is the Content-Type it is read with.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    if (lineEnd == std::string_view::npos)
        return 0;
    const std::string boundary = MultipartForm::boundaryOf(input.substr(0, lineEnd));
    if (boundary.empty())
        return 0;
    FUZZ_CHECK(boundary.size() <= 70);
    const std::string_view body = input.substr(lineEnd + 1);
    const auto read = MultipartForm::read(body, boundary, {8, 16});
    if (const auto* parts = std::get_if<std::vector<FormPart>>(&read)) {
        FUZZ_CHECK(!parts->empty() && parts->size() <= 8);
        std::size_t bytes = 0;
        for (const FormPart& part : *parts) {
            FUZZ_CHECK(part.name.size() <= 16);
            FUZZ_CHECK(part.content.find("\r\n--" + boundary) == std::string::npos);
            bytes += part.content.size();
        }
        FUZZ_CHECK(bytes <= body.size());
    } else {
        const int status = std::get<devserver::Refusal>(read).status;
        FUZZ_CHECK(status == 400 || status == 413);
    }
    return 0;
}
