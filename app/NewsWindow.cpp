#include "app/NewsWindow.h"

#include "app/MainWindow.h"
#include "app/WindowProtocol.h"
#include "news/NewsDisplay.h"

NewsWindow::NewsWindow(MainWindow& mainWindow) : Form(news_window::Form), mainWindow_(mainWindow) {}

void NewsWindow::LoadWindowData() {
    // Room for the largest body the news client delivers.
    newsText.SetTextLimit(kNewsMemoLimit);
}

void NewsWindow::OnHide() { HandBackToMainWindow(mainWindow_); }
