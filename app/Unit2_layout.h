#pragma once

// The news window's layout, in pixels at 96 dpi.

#include "app/ControlIds.h"
#include "platform/forms/Layout.h"

namespace unit2 {

constexpr FontSpec FormFont{L"MS Sans Serif", 11, false, false, Black};
constexpr FontSpec MemoFont{L"Verdana", 13, false, false, Navy};

constexpr ControlSpec Controls[] = {
    {"Memo1", IDC_MEMO1, ControlKind::Memo, 0, 8, 8, 377, 233, "=> Bitte warten...", MemoFont, 0, WantTab, 0},
};

constexpr FormSpec Form{"Form2", "Software-News abrufen...", 393, 248, BorderStyle::Dialog, FormFont,
                        Controls, sizeof Controls / sizeof Controls[0]};

}  // namespace unit2
