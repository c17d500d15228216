#include "app/NewsWindow.h"

#include "app/MainWindow.h"
#include "app/WindowProtocol.h"

NewsWindow::NewsWindow(MainWindow& mainWindow) : Form(news_window::Form), mainWindow_(mainWindow) {}

void NewsWindow::OnHide() { HandBackToMainWindow(mainWindow_); }
