/*
 * Splits the text at newlines and each paragraph into pieces with pieceEnd, lays out each piece
 * once to stack its top and height, and lets draw find the first piece in a band by binary search
 * over those stacked heights, so only the pieces the band crosses are laid out again.
 */
#include "platform/graphics/LongTextLayout.h"

#include <algorithm>
#include <string_view>

#include "platform/graphics/ImageContext.h"
#include "platform/graphics/TextLayout.h"

namespace platform {

namespace {

// Where a piece of at most `limit` bytes from `start` ends: at the last blank
// within it when there is one, else before a character that starts there.
std::size_t pieceEnd(std::string_view paragraph, std::size_t start, std::size_t limit)
{
    if (paragraph.size() - start <= limit)
        return paragraph.size();
    std::size_t end = start + limit;
    // The blank stays at the piece's tail, so the next piece starts on a word.
    const std::size_t blank = paragraph.rfind(' ', end - 1);
    if (blank != std::string_view::npos && blank > start)
        return blank + 1;
    // Continuation bytes of UTF-8 are 10xxxxxx.
    while (end > start + 1 && (static_cast<unsigned char>(paragraph[end]) & 0xC0) == 0x80)
        --end;
    // With no blank, end was stepped back off UTF-8 continuation bytes, never below start + 1, so
    // no character is split and every piece holds at least one byte.
    return end;
}

} // namespace

LongTextLayout::LongTextLayout(std::string text, const Font& font, double width)
    : text_(std::move(text)), font_(font), width_(width)
{
    const std::string_view all(text_);
    double top = 0;
    auto add = [&](std::size_t start, std::size_t length) {
        double height = font_.size * 1.2;
        if (length > 0) {
            TextLayout layout(text_.substr(start, length), font_, width_);
            height = layout.height(layout.lineCount());
        }
        pieces_.push_back({start, length, top, height});
        top += height;
    };
    // Up to and including size, so that a trailing newline or an empty text still gives a final
    // empty paragraph, one line high.
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t lineBreak = all.find('\n', start);
        if (lineBreak == std::string_view::npos)
            lineBreak = all.size();
        std::string_view paragraph = all.substr(start, lineBreak - start);
        // A CRLF's '\r' is dropped from the piece but still counted in the offsets.
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.remove_suffix(1);
        if (paragraph.empty())
            add(start, 0);
        for (std::size_t at = 0; at < paragraph.size();) {
            const std::size_t end = pieceEnd(paragraph, at, kPieceBytes);
            add(start + at, end - at);
            at = end;
        }
        start = lineBreak + 1;
    }
}

void LongTextLayout::draw(ImageContext& context, Point origin, double top, double bottom, const TextStyle& style) const
{
    // The first piece whose foot is below the band's top.
    auto piece = std::upper_bound(pieces_.begin(), pieces_.end(), top,
                                  [](double y, const Piece& p) { return y < p.top + p.height; });
    // Pieces are stacked in order, so the first whose top reaches the band's bottom ends the walk.
    for (; piece != pieces_.end() && piece->top < bottom; ++piece) {
        if (piece->length == 0)
            continue;
        TextLayout layout(text_.substr(piece->start, piece->length), font_, width_);
        const int first = layout.lineAt(top - piece->top);
        const int end = layout.lineAt(bottom - piece->top) + 1;
        context.drawLines(layout, first, end, {origin.x, origin.y + piece->top + layout.lineTop(first), width_, 0},
                          style);
    }
}

} // namespace platform
