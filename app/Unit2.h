#pragma once

#include "app/Unit2_layout.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

// The news window: shows the news text as it arrives.
class TForm2 : public Form {
public:
    TForm2();
    Memo Memo1{*this, IDC_MEMO1};

private:
    void LoadWindowData() override;
    void FormHide() override;
};

extern TForm2* Form2;
