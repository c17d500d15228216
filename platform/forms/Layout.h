#pragma once

#include <cstddef>
#include <cstdint>

// A window's layout as data: every control with its place, size, text, font
// and tab order, in pixels at 96 dpi. Each form keeps one constant table; the
// form scales it to the dpi of the monitor its window is on.

enum class ControlKind {
    Label,      // STATIC text
    LinkLabel,  // STATIC text that reacts to a click; drawn by the form, so that its window text can
                //   be its name for screen readers while it shows its text
    Edit,       // single-line EDIT
    Memo,       // multi-line, read-only text field of our own (TextView)
    CheckBox,   // BUTTON, auto check box
    Button,     // BUTTON, push button
    GroupBox,   // BUTTON, group box
    Bevel,      // a top line only (etched)
    Shape,      // a circle, filled white, outlined black
    Image,      // a picture, drawn with its bottom-left colour left out
    Pixels,     // a picture of the form's code shown as it is, centred; takes the focus (PixelView)
};

struct Rgb {
    std::uint8_t r, g, b;
};
constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};
constexpr Rgb Navy{0, 0, 128};
constexpr Rgb Teal{0, 128, 128};
constexpr Rgb Blue{0, 0, 255};

constexpr bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

struct FontStyle {
    const wchar_t* face;  // nullptr: the form's default font
    int height;           // character height in pixels at 96 dpi
    bool bold;
    bool underline;
    Rgb colour;
};

// Control flags.
enum : unsigned {
    Hidden = 1u << 0,       // never shown
    Checked = 1u << 1,      // check box checked at start
    AutoSize = 1u << 2,     // a label whose width follows its text
    HandCursor = 1u << 3,   // the hand cursor over it (links)
    UpperCase = 1u << 4,    // edits: typed and pasted letters become capitals
    WantTab = 1u << 5,      // the tab key stays in the field
    Transparent = 1u << 6,  // a label drawn over what lies beneath it
    Mnemonic = 1u << 7,     // '&' in the text marks the character that Alt takes: a button or check box
                            //   is clicked, a label puts the focus into the field after it
};

struct ControlLayout {
    int id;
    ControlKind kind;
    int groupId;  // 0, or the group box whose place this control's place is relative to
    int left, top, width, height;
    const char* text;  // Windows-1252
    FontStyle font;
    int tabOrder;  // -1: not reached by the tab key
    unsigned flags;
    int maxLength;               // edits: how many characters can be typed or pasted (0: no limit)
    const char* name = nullptr;  // links: what screen readers read instead of the text (Windows-1252)
};

// Single and Dialog keep their size; Sizeable can be resized and maximised,
// down to half its layout's size.
enum class BorderStyle { Single, Dialog, Sizeable };

// One entry of a menu bar, in order: a top-level entry with items under it
// (Popup), a top-level command (Command, no items), or an item of the last
// popup (Item). A key, when given, runs the command from anywhere in the
// window (virtual key with Ctrl). A '&' in the text marks the entry's
// character for Alt (top-level) or for the open popup (items).
struct MenuEntry {
    enum Kind { Popup, Command, Item } kind;
    int id;            // command ID; 0 for a popup
    const char* text;  // Windows-1252
    const char* keyText;  // shown right of the item ("Strg+C"); nullptr: none
    unsigned short ctrlKey;  // virtual key pressed with Ctrl; 0: none
    bool grayed = false;     // items and commands: disabled until EnableMenuCommand
};

// The controls are listed in window order: the form makes their windows in
// this order, each lying above the ones after it (what screen readers take
// a field's name from: the text just before it). Graphic controls (shapes,
// bevels, pictures, transparent labels) are drawn by the form in this order,
// later over earlier, whichever of their windows paints; their windows come
// after the others, in reverse, so the one drawn last lies on top. Group
// boxes lie beneath everything.
struct FormLayout {
    const char* caption;  // Windows-1252
    int clientWidth, clientHeight;
    BorderStyle border;
    FontStyle font;  // the form's default font
    const ControlLayout* controls;
    std::size_t controlCount;
    const MenuEntry* menu = nullptr;  // the menu bar, if any
    std::size_t menuCount = 0;
};
