/*
 * Enumerations for horizontal text alignment and for breaking or truncating lines.
 */
#pragma once

namespace platform {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

// In TextLayout, only the three Truncate modes add an ellipsis; the others add none.
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

} // namespace platform
