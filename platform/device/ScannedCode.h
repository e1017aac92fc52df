#pragma once

#include <string>

namespace platform {

// The kinds of code the scanner recognises.
enum class CodeFormat { QR, Code128, EAN13, EAN8 };

// One recognised code and its text.
struct ScannedCode {
    CodeFormat format = CodeFormat::QR;
    std::string text;
    bool operator==(const ScannedCode&) const = default;
};

} // namespace platform
