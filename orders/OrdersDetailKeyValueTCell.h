#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/TableViewCell.h"

namespace platform {
class Label;
}

// What the key/value rows of the order details share: a key at the left and
// its value beside it, both in 15 pt, without a selection look. Each row
// picks its texts by the record's indexPath; a row its record does not fill
// keeps what it showed.
class OrdersDetailKeyValueTCell : public platform::TableViewCell {
public:
    // `valueLines` of 0 lets a long value (an address, a remark) wrap.
    OrdersDetailKeyValueTCell(const char* reuseIdentifier, double height, int valueLines = 1);

    std::shared_ptr<platform::Label> keyLabel;
    std::shared_ptr<platform::Label> valueLabel;

protected:
    void show(const std::string& key, const std::string& value);

    // The colour a key has until a row sets its own.
    static platform::Color keyColour();
    // A server date-time as the details show it ("2026-12-14 10:00:00").
    static std::string timeText(const nlohmann::json& value);
    // A voucher or exchange code in blocks of four characters.
    static std::string codeText(const nlohmann::json& value);
};
