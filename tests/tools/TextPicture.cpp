// Draws a few lines of screen text (CJK in its regular and bold weights, Latin,
// symbols the CJK font lacks in both weights, colour emoji) as the screens draw
// text, at two pixels a point, into a PNG file, in a process of its own:
//   text_picture FILE
// A process reads its fontconfig set-up once, so a test that draws under
// another environment (a user's fonts.conf) runs this program in it.
#include <cstdio>
#include <fstream>

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"

using namespace platform;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: text_picture FILE\n");
        return 2;
    }
    ImageContext context({320, 170}, 2);
    context.fill({0, 0, 320, 170}, Color::white());
    const struct {
        const char* text;
        Font font;
    } lines[] = {
        {"霁川地铁三号线今日开通试运营 Metro Line 3", Font::system(15)},
        {"评论 发表评论 Bold", Font::boldSystem(17)},
        {"气温 26℃ ⅩⅤ ǎǒ ∼ ①② ★", Font::system(13)},
        {"最高 31℃ ǎǒ ⅩⅤ", Font::boldSystem(13)},
        {"👍🏽🇨🇳👨‍👩‍👧❤️🟥", Font::system(20)},
    };
    double top = 4;
    for (const auto& line : lines) {
        context.drawText(line.text, {6, top, 308, 40}, TextStyle{line.font, Color::black()});
        top += line.font.lineHeight() + 8;
    }
    auto image = context.makeImage();
    std::ofstream out(argv[1], std::ios::binary);
    if (!image || !(out << image->pngData(PngCodec::Content::Drawn))) {
        std::fprintf(stderr, "text_picture: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
