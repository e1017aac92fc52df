#pragma once

#include <optional>
#include <string>

// One news tip as the phone keeps it after sending: the texts as the reader
// typed them (trimmed), when it was stored, and the paths of its photos in the
// documents folder. A field that was never set is nothing, which the store
// keeps as NULL and gives back as nothing.
struct DiscloseNewsInfo {
    std::optional<std::string> discloseId;
    std::optional<std::string> name;
    std::optional<std::string> photonumber;
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> publishDateTime;
    std::optional<std::string> image1;
    std::optional<std::string> image2;
    std::optional<std::string> image3;
    std::optional<std::string> image4;
    std::optional<std::string> image5;
    // A sixth photo slot that no tip fills: the form always stores the empty text.
    std::optional<std::string> image6;

    bool operator==(const DiscloseNewsInfo&) const = default;
};
