// Gitterpeil: distance and bearing between two Maidenhead locators.

#include <windows.h>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "platform/forms/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    Application& app = Application::Instance();
    app.Initialize();
    app.Title = "Gitterpeil 1.0";

    TForm1 form1;
    Form1 = &form1;
    form1.Create(true);
    TForm2 form2;
    Form2 = &form2;
    form2.Create(false);
    TForm3 form3;
    Form3 = &form3;
    form3.Create(false);

    return app.Run(form1);
}
