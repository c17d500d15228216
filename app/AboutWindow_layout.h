/*
 * Constant tables that describe the about window to its Form base: the control rows pick their
 * fonts from the styles, and Form joins rows, title and size.
 */
#pragma once

// The about window's layout, in pixels at 96 dpi.

#include "BuildSettings.h"
#include "app/ControlIds.h"
#include "platform/forms/Layout.h"

namespace about_window {

constexpr FontStyle FormFont{L"MS Sans Serif", 11, false, false, Black};
constexpr FontStyle InfoFont{L"Verdana", 13, false, false, Navy};
constexpr FontStyle DownloadFont{L"Verdana", 13, false, false, Teal};
constexpr FontStyle LinkFont{L"MS Sans Serif", 13, false, true, Blue};
// For the rule, which has no text: no font name, size 0.
constexpr FontStyle Default{nullptr, 0, false, false, Black};

// Places read left, top, width, height: the rule starts at 8, is 257 wide and ends at 265, inside
// the form's 274.
constexpr ControlLayout Controls[] = {
    {IDC_ABOUT_VERSION, ControlKind::Label, 0, 40, 8, 179, 16, "Gitterpeil Version 1.0", InfoFont, -1, 0, 0},
    {IDC_ABOUT_AUTHOR, ControlKind::Label, 0, 8, 40, 257, 16, GP_AUTHOR_LINE, InfoFont, -1, 0, 0},
    {IDC_ABOUT_RULE, ControlKind::Bevel, 0, 8, 64, 257, 2, "", Default, -1, 0, 0},
    {IDC_ABOUT_DOWNLOAD_CAPTION, ControlKind::Label, 0, 48, 80, 187, 16, "..:: exclusiver Download ::..",
     DownloadFont, -1, 0, 0},
    {IDC_ABOUT_DOWNLOAD, ControlKind::LinkLabel, 0, 32, 104, 216, 16, GP_DOWNLOAD_URL, LinkFont, -1, HandCursor, 0},
};

// The row count follows from the array, so an added control is counted too.
constexpr FormLayout Form{"Programm-Info...", 274, 132, BorderStyle::Dialog, FormFont,
                          Controls, sizeof Controls / sizeof Controls[0]};

}  // namespace about_window
