#pragma once

#include "app/NewsWindow_layout.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

class MainWindow;

// The news window: shows the news text as it arrives.
class NewsWindow : public Form {
public:
    explicit NewsWindow(MainWindow& mainWindow);
    Memo newsText{*this, IDC_NEWS_TEXT};

private:
    void LoadWindowData() override;
    void OnHide() override;

    MainWindow& mainWindow_;
};
