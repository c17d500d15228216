#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "news/NewsDisplay.h"
#include "platform/textview/TextView.h"

// The news window's text: a read-only text field that shows the body of a
// news answer as it grows, by the news display rule, in the system's ANSI
// code page. Each piece puts only the changed end into the field, so a long
// body costs what its new bytes and the lines on screen cost.
class NewsTextView {
public:
    explicit NewsTextView(TextView& view) : view_(view) {}

    // Replaces the whole text (ANSI), e.g. by the failure line.
    void SetText(const std::string& text);
    // A new answer's body begins: its first piece replaces the whole text.
    void BeginBody() { growth_.Restart(); }
    // Shows the body received so far (the one before with more bytes at its end).
    void ShowBody(const std::string& body);

private:
    TextView& view_;
    NewsTextGrowth growth_;
    std::size_t expectedLength_ = 0;  // the field's length after the last piece
};
