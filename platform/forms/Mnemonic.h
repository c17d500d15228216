#pragma once

#include <string>

// Mnemonics: in the text of a control or a menu entry, '&' marks the
// character that Alt takes there ("Locator &1:"); "&&" stands for a plain '&'.
// Texts are Windows-1252.

// The marked character, or '\0' when the text marks none.
char MnemonicOf(const char* text);

// The text without its mark, for showing it with no character underlined;
// "&&" stays, as the control still reads it as one '&'.
std::string WithoutMnemonicMark(const char* text);
