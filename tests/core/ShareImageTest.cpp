/*
 * Checks that ShareImage::download returns a picture only for an http reply from the local test
 * server that succeeds, decodes as an image and stays within ShareImage::kMaxBytes. It returns
 * null for an oversized body, a body that is not a picture, an error status, a non-http scheme, a
 * relative path and an empty text.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ShareImage.h"
#include "platform/graphics/Image.h"
#include "tests/support/AppHarness.h"

TEST(ShareImageTest, TakesOnlyAWebPictureOfBoundedSize)
{
    AppHarness app;
    app.launch();
    // The body is the PNG encoding of an 8 by 6 red image, served with a JPEG content type; the
    // first case expects it to be accepted.
    std::string jpeg = platform::Image::filled(8, 6, platform::Color::red())->pngData();
    app.server().setReply("/p.jpg", 200, jpeg, "image/jpeg");
    // The padding of kMaxBytes zero bytes makes this body larger than kMaxBytes by the size of the
    // encoded picture.
    app.server().setReply("/big.jpg", 200, jpeg + std::string(ShareImage::kMaxBytes, '\0'), "image/jpeg");
    app.server().setReply("/text.jpg", 200, "not a picture", "image/jpeg");
    app.server().setReply("/gone.jpg", 404, jpeg, "image/jpeg");

    struct Case {
        std::string url;
        bool image;
    };
    const Case cases[] = {
        {app.server().url("/p.jpg"), true},
        {app.server().url("/big.jpg"), false},
        {app.server().url("/text.jpg"), false},
        {app.server().url("/gone.jpg"), false},
        {"file:///etc/hostname", false},
        {"ftp://127.0.0.1/p.jpg", false},
        {"/p.jpg", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags any failure with the address that caused it.
        SCOPED_TRACE(c.url);
        EXPECT_EQ(ShareImage::download(c.url) != nullptr, c.image);
    }
}
