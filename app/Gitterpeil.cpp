// Gitterpeil: distance and bearing between two Maidenhead locators.

#include <windows.h>

#include "app/MainWindow.h"
#include "platform/forms/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    Application& app = Application::Instance();
    app.Initialize();
    MainWindow mainWindow;
    mainWindow.Create(true);
    return app.Run(mainWindow);
}
