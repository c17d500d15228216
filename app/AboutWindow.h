#pragma once

#include "app/AboutWindow_layout.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

class MainWindow;

// The about window: name, version, author and the download link.
class AboutWindow : public Form {
public:
    explicit AboutWindow(MainWindow& mainWindow);
    Label downloadLink{*this, IDC_ABOUT_DOWNLOAD};

private:
    void OnHide() override;
    void OnDownloadClick();

    MainWindow& mainWindow_;
};
