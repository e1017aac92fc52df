#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BaseModel.h"

// The hot search words of one reply, in the reply's order.
class HotSearchTModel : public BaseModel {
public:
    // The words; a record whose list was never set reads as five "热门搜索".
    std::vector<std::string> dataArray() const;
    void setDataArray(std::vector<std::string> words) { dataArray_ = std::move(words); }

    // The words of a hot-words reply: the text "SearchName" of each entry of
    // "Data" inside "Data", in order; an entry without such a text is skipped.
    static std::vector<std::string> wordsOf(const nlohmann::json& reply);

protected:
    nlohmann::json* slotForKey(std::string_view) override { return nullptr; }

private:
    std::optional<std::vector<std::string>> dataArray_;
};
