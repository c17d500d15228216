#pragma once

#include "app/NewsWindow_layout.h"
#include "news/NewsTextView.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

class MainWindow;

// The news window: shows the news text as it arrives.
class NewsWindow : public Form {
public:
    explicit NewsWindow(MainWindow& mainWindow);
    Memo newsText{*this, IDC_NEWS_TEXT};
    // What the news text shows of a request: the body so far, or a failure.
    NewsTextView newsFeed{newsText.View()};

private:
    void OnHide() override;

    MainWindow& mainWindow_;
};
