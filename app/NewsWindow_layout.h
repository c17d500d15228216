/*
 * Places one memo in a window of 393 by 248, leaving 8 pixels at the right (8 + 377 + 8) and 7 at
 * the bottom (8 + 233 + 7).
 */
#pragma once

// The news window's layout, in pixels at 96 dpi.

#include "app/ControlIds.h"
#include "platform/forms/Layout.h"

namespace news_window {

constexpr FontStyle FormFont{L"MS Sans Serif", 11, false, false, Black};
constexpr FontStyle TextFont{L"Verdana", 13, false, false, Navy};

constexpr ControlLayout Controls[] = {
    {IDC_NEWS_TEXT, ControlKind::Memo, 0, 8, 8, 377, 233, "=> Bitte warten...", TextFont, 0, WantTab, 0},
};

constexpr FormLayout Form{"Software-News abrufen...", 393, 248, BorderStyle::Dialog, FormFont,
                          Controls, sizeof Controls / sizeof Controls[0]};

}  // namespace news_window
