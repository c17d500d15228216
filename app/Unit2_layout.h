#pragma once

// The news window's layout, in pixels at 96 dpi.

#include "app/ControlIds.h"
#include "platform/forms/Layout.h"

namespace unit2 {

constexpr FontSpec FormFont{L"MS Sans Serif", 11, false, false, Black};
constexpr FontSpec MemoFont{L"Verdana", 13, false, false, Navy};

// Memo1, the news text, is the program's own text field (news/NewsTextView),
// made by the window itself.
constexpr int MemoLeft = 8, MemoTop = 8, MemoWidth = 377, MemoHeight = 233;
constexpr char MemoText[] = "=> Bitte warten...";

constexpr FormSpec Form{"Form2", "Software-News abrufen...", 393, 248, BorderStyle::Dialog, FormFont, nullptr, 0};

}  // namespace unit2
