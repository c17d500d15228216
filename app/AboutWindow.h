#pragma once

#include "app/AboutWindow_layout.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

// The about window: name, version, author and the download link. Hidden,
// it hands back to the window that showed it.
class AboutWindow : public Form {
public:
    explicit AboutWindow(Form& mainWindow);
    LinkLabel downloadLink{*this, IDC_ABOUT_DOWNLOAD};

private:
    void OnHide() override;
    void OnDownloadClick();

    Form& mainWindow_;
};
