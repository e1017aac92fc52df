#pragma once

#include <optional>
#include <string>
#include <unordered_map>

// The city chooser's table from a city name to its pinyin text, such as
// "SI4PING2" for 四平. Only the city chooser reads it.
class TTS {
public:
    // Builds the table of every city the chooser can list.
    TTS();

    // The name's pinyin text; nothing for a name the table lacks.
    std::optional<std::string> pinyinForWord(const std::string& word) const;
    // The text between the first "[" and the next "]" after the first
    // occurrence of the character in sDict; nothing when any of them is missing.
    std::optional<std::string> pinyinFor(const std::string& character) const;

    std::unordered_map<std::string, std::string> cityPinyins;
    // Readings of single characters in the form "字[ZI4]"; nothing fills it.
    std::string sDict;
};
