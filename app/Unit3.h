#pragma once

#include "app/Unit3_layout.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

// The about window: name, version, author and the download link.
class TForm3 : public Form {
public:
    TForm3();
    Label Label5{*this, IDC_FORM3_LABEL5};

private:
    void FormHide() override;
    void Label5Click();
};

extern TForm3* Form3;
