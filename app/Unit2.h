#pragma once

#include "app/Unit2_layout.h"
#include "news/NewsTextView.h"
#include "platform/forms/Form.h"

// The news window: shows the news text as it arrives.
class TForm2 : public Form {
public:
    TForm2();
    ~TForm2() override;
    NewsTextView Memo1;

private:
    void LoadWindowData() override;
    void FormHide() override;
    HFONT memoFont_ = nullptr;
};

extern TForm2* Form2;
