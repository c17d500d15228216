/*
 * Opens the download address when its link is clicked, and restores the main window when this one
 * hides.
 */
#include "app/Unit3.h"

#include "app/Unit1.h"
#include "app/WindowProtocol.h"
#include "shell/OpenAddress.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() : Form(unit3::Form) { Label5.OnClick = [this] { Label5Click(); }; }

void TForm3::FormHide() { HandBackToMainWindow(*Form1); }

void TForm3::Label5Click() { OpenAddress(Form1->Handle(), GP_DOWNLOAD_URL); }
