#include "app/Unit2.h"

#include "app/Unit1.h"
#include "app/WindowProtocol.h"
#include "news/NewsDisplay.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() : Form(unit2::Form) {}

void TForm2::LoadWindowData() {
    // Room for the largest body the news client delivers.
    Memo1.SetTextLimit(kNewsMemoLimit);
}

void TForm2::FormHide() { HandBackToMainWindow(*Form1); }
