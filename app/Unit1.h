/*
 * Joins the main window's input fields, result labels, compass and news transfer, and doubles as
 * the view through which the settings are read and written. A click on Button1 checks both
 * locators and hands them to RechneLoc, which shows the results and then stores the settings
 * through this same object. The view is a private base, so outside code cannot call the settings
 * methods on a TForm1.
 */
#pragma once

#include <exception>
#include <string>

#include "app/Unit1_layout.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/http/HttpClient.h"
#include "settings/SettingsView.h"

// The main window: two locators in, distance, bearing and compass out.
class TForm1 : public Form, private SettingsView {
public:
    TForm1();

    Edit Edit1{*this, IDC_EDIT1};
    Edit Edit2{*this, IDC_EDIT2};
    Edit LCache{*this, IDC_LCACHE};
    CheckBox CheckBox1{*this, IDC_CHECKBOX1};
    CheckBox CheckBox2{*this, IDC_CHECKBOX2};
    Button Button1{*this, IDC_BUTTON1};
    Button Button2{*this, IDC_BUTTON2};
    Label Label5{*this, IDC_FORM1_LABEL5};
    Label Label6{*this, IDC_FORM1_LABEL6};
    Label Label7{*this, IDC_LABEL7};
    Image Image1{*this, IDC_IMAGE1};
    Image Image2{*this, IDC_IMAGE2};
    // Empty until the first result: TurnCompass loads the pictures while the count is 0, and later
    // calculations reuse them.
    ImageList ImageList1;
    HttpClient NMHTTP1;

    // The calculation, from the two texts to the stored settings.
    void RechneLoc(const std::string& locator1, const std::string& locator2);
    void Make_ShelLink();
    void AppException(const std::exception& e);

private:
    void LoadWindowData() override;
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void MenuCommand(int id);

    void Edit1KeyUp();
    void Edit2KeyUp();
    void CheckBox1Click();
    void Button1Click();
    void Button2Click();
    void Label7Click();
    void NMHTTP1PacketRecvd();
    void Programmbeenden1Click();
    void Info1Click();
    void TurnCompass(long double bearingDeg);
    void FocusFirstField();

    // SettingsView
    std::string Locator1() const override { return Edit1.Text(); }
    void SetLocator1(const std::string& text) override { Edit1.SetText(text); }
    std::string Locator2() const override { return Edit2.Text(); }
    void SetLocator2(const std::string& text) override { Edit2.SetText(text); }
    bool SaveInput() const override { return CheckBox1.Checked(); }
    void SetSaveInput(bool checked) override { CheckBox1.SetChecked(checked); }
    // Also decides where FocusFirstField goes: Edit2 when checked, otherwise Edit1.
    bool Loc1Only() const override { return CheckBox2.Checked(); }
    void SetLoc1Only(bool checked) override { CheckBox2.SetChecked(checked); }
    // The Form:: prefix is needed: a plain Left() would call this override again without end.
    int Left() const override { return Form::Left(); }
    int Top() const override { return Form::Top(); }
    void PlaceAt(int left, int top) override { Form::PlaceAt(left, top); }
};

extern TForm1* Form1;
