/*
 * Formats a colour as lowercase hex.
 */
#include "platform/graphics/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

std::string Color::hex() const
{
    // Clamps and rounds, so 0.5 gives 128 (80) and 1.2 gives 255.
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buf[16];
    // Alpha is left out only when it rounds to 255, as 0.999 does.
    if (byte(a) == 255)
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(r), byte(g), byte(b));
    else
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

} // namespace platform
