/*
 * Creates the news window's text field with its own font, and gives the main window back when this
 * one hides.
 */
#include "app/Unit2.h"

#include "app/Unit1.h"
#include "app/WindowProtocol.h"
#include "news/NewsDisplay.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() : Form(unit2::Form) {}

TForm2::~TForm2() {
    // The window goes first: its text field was given the font deleted next.
    Destroy();
    if (memoFont_) DeleteObject(memoFont_);
}

void TForm2::LoadWindowData() {
    using namespace unit2;
    // The minus sign makes 13 the height of the characters, not of the line cell.
    memoFont_ = CreateFontW(-MemoFont.height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                            MemoFont.face);
    const RECT place{MemoLeft, MemoTop, MemoLeft + MemoWidth, MemoTop + MemoHeight};
    Memo1.Create(Handle(), IDC_MEMO1, place,
                 TextView::Look{memoFont_, RGB(MemoFont.color.r, MemoFont.color.g, MemoFont.color.b), COLOR_BTNFACE},
                 MemoText);
}

void TForm2::FormHide() { HandBackToMainWindow(*Form1); }
