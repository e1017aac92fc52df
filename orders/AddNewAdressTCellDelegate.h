#pragma once

namespace platform {
class TextField;
}

class AddNewAdressTCellDelegate {
public:
    virtual ~AddNewAdressTCellDelegate() = default;

    // The field is about to be edited.
    virtual void willShowKeyboard(platform::TextField& textField) = 0;
};
