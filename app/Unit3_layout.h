/*
 * Describes the about window as constant data: fonts, one row per control, and the form that
 * refers to both.
 */
#pragma once

// The about window's layout, in pixels at 96 dpi.

#include "BuildSettings.h"
#include "app/ControlIds.h"
#include "platform/forms/Layout.h"

namespace unit3 {

constexpr FontSpec FormFont{L"MS Sans Serif", 11, false, false, Black};
constexpr FontSpec InfoFont{L"Verdana", 13, false, false, Navy};
constexpr FontSpec DownloadFont{L"Verdana", 13, false, false, Teal};
constexpr FontSpec LinkFont{L"MS Sans Serif", 13, false, true, Blue};
constexpr FontSpec Default{nullptr, 0, false, false, Black};

// The columns are those of the main window's table. With group 0 throughout, places count from the
// window, and with tab order -1 throughout, no row is a tab stop.
constexpr ControlSpec Controls[] = {
    {"Label2", IDC_FORM3_LABEL2, ControlKind::Label, 0, 40, 8, 179, 16, "Gitterpeil Version 1.0", InfoFont, -1, 0, 0},
    {"Label3", IDC_FORM3_LABEL3, ControlKind::Label, 0, 8, 40, 257, 16, GP_AUTHOR_LINE, InfoFont, -1, 0, 0},
    {"Bevel1", IDC_FORM3_BEVEL1, ControlKind::Bevel, 0, 8, 64, 257, 2, "", Default, -1, 0, 0},
    {"Label4", IDC_FORM3_LABEL4, ControlKind::Label, 0, 48, 80, 187, 16, "..:: exclusiver Download ::..", DownloadFont,
     -1, 0, 0},
    {"Label5", IDC_FORM3_LABEL5, ControlKind::LinkLabel, 0, 32, 104, 216, 16, GP_DOWNLOAD_URL, LinkFont, -1,
     HandCursor, 0},
};

// The widest rows end at 265 (8 + 257) and the lowest at 120 (104 + 16), inside 274 x 132.
constexpr FormSpec Form{"Form3", "Programm-Info...", 274, 132, BorderStyle::Dialog, FormFont,
                        Controls, sizeof Controls / sizeof Controls[0]};

}  // namespace unit3
