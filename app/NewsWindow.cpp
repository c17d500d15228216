/*
 * Puts the failure line into the news text and, on hiding, hands back to the main window.
 */
#include "app/NewsWindow.h"

#include "app/WindowProtocol.h"
#include "news/NewsDisplay.h"

NewsWindow::NewsWindow(Form& mainWindow) : Form(news_window::Form), mainWindow_(mainWindow) {}

void NewsWindow::ShowNoConnection() { newsFeed_.SetText(NewsNoConnectionLine); }

void NewsWindow::OnHide() { HandBackToMainWindow(mainWindow_); }
