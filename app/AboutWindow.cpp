/*
 * A click on the link opens the download address with the main window's handle; that window is
 * held by reference and must outlive this one.
 */
#include "app/AboutWindow.h"

#include "app/WindowProtocol.h"
#include "platform/forms/Application.h"
#include "shell/OpenAddress.h"

AboutWindow::AboutWindow(Form& mainWindow) : Form(about_window::Form), mainWindow_(mainWindow) {
    downloadLink.OnClick = [this] { OnDownloadClick(); };
}

void AboutWindow::OnHide() { HandBackToMainWindow(mainWindow_); }

void AboutWindow::OnDownloadClick() {
    Application::Instance().UseCom();
    OpenAddress(mainWindow_.Handle(), GP_DOWNLOAD_URL);
}
