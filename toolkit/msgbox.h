// Message boxes.
#pragma once

#include <string>

namespace tk {

// flags: a button set (0 = OK) plus an icon kind. Returns the button chosen
// (1 = OK, 6 = Yes, 7 = No).
enum MsgFlags : unsigned {
    kMsgOk = 0,
    kMsgYesNo = 4,
    kMsgCritical = 16,
    kMsgQuestion = 32,
    kMsgExclamation = 48,
    kMsgInformation = 64,
};
int MsgBox(const std::string& text, unsigned flags, const std::string& title);

}  // namespace tk
