#pragma once

#include <string>

#include "app/NewsWindow_layout.h"
#include "news/NewsTextView.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

// The news window: shows the news text as it arrives. Hidden, it hands back
// to the window that showed it.
class NewsWindow : public Form {
public:
    explicit NewsWindow(Form& mainWindow);
    Memo newsText{*this, IDC_NEWS_TEXT};

    // A request is under way: its first piece replaces the whole text.
    void BeginBody() { newsFeed_.BeginBody(); }
    // The body received so far.
    void ShowBody(const std::string& body) { newsFeed_.ShowBody(body); }
    // The server could not be reached: the failure line instead of a text.
    void ShowNoConnection();

private:
    void OnHide() override;

    Form& mainWindow_;
    // What the news text shows of a request: the body so far, or a failure.
    NewsTextView newsFeed_{newsText.View()};
};
