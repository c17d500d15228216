#include "app/Unit1.h"

#include "app/BenchTiming.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/WindowProtocol.h"
#include "calc/Compass.h"
#include "calc/Course.h"
#include "calc/Locator.h"
#include "news/NewsDisplay.h"
#include "news/NewsUrl.h"
#include "platform/forms/Application.h"
#include "platform/forms/Text.h"
#include "platform/forms/WarningBox.h"
#include "platform/registry/Win32Registry.h"
#include "resources/resource.h"
#include "settings/SettingsStore.h"
#include "shell/DesktopFolder.h"
#include "shell/OpenAddress.h"
#include "shell/Shortcut.h"

TForm1* Form1 = nullptr;

namespace {

// Where the desktop shortcut goes; found once while the main window is
// created, empty when the settings could not be read.
std::string DesktopFolder;

constexpr int CompassSize = 64;
constexpr Rgb White{255, 255, 255};

// The address without its scheme, for the link's tooltip.
std::string WithoutScheme(const std::string& url) {
    const auto at = url.find("://");
    return at == std::string::npos ? url : url.substr(at + 3);
}

// A locator field is usable when its first six characters are letter,
// letter, digit, digit, letter, letter; anything else would give a
// meaningless result.
bool LocatorFieldOk(const std::string& text) { return IsLocatorText(text); }

// Sets an edit's text when it goes out of scope, also while an exception
// passes.
class ScratchFill {
public:
    ScratchFill(Edit& edit, const std::string& text) : edit_(edit), text_(text) {}
    ~ScratchFill() {
        try {
            edit_.SetText(text_);
        } catch (...) {
            // Out of memory for a ten-character text: the field keeps its old one.
        }
    }
    ScratchFill(const ScratchFill&) = delete;
    ScratchFill& operator=(const ScratchFill&) = delete;

private:
    Edit& edit_;
    const std::string& text_;
};

}  // namespace

TForm1::TForm1() : Form(unit1::Form) {
    Edit1.OnKeyUp = [this](WPARAM) { Edit1KeyUp(); };
    Edit2.OnKeyUp = [this](WPARAM) { Edit2KeyUp(); };
    CheckBox1.OnClick = [this] { CheckBox1Click(); };
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Label7.OnClick = [this] { Label7Click(); };
    NMHTTP1.OnPacketRecvd = [this] { NMHTTP1PacketRecvd(); };
    NMHTTP1.PreTranslateMessage = [](MSG& msg) { return Application::Instance().PreTranslate(msg); };
    OnMenuCommand = [this](int id) { MenuCommand(id); };
}

void TForm1::LoadWindowData() {
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, IDM_SHORTCUT, Widen(unit1::MenuShortcut).c_str());
    AppendMenuW(file, MF_STRING, IDM_QUIT, Widen(unit1::MenuQuit).c_str());
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), Widen(unit1::MenuFile).c_str());
    AppendMenuW(bar, MF_STRING, IDM_INFO, Widen(unit1::MenuInfo).c_str());
    SetMenu(bar);

    ShowHint(IDC_LABEL7, WithoutScheme(GP_HOMEPAGE_URL));
}

void TForm1::FormCreate() {
    Application::Instance().OnException = [this](const std::exception& e) { AppException(e); };
    Win32Registry registry;
    ReadSettings(registry, *this);
    DesktopFolder = LookupDesktopFolder(registry);
}

void TForm1::FormShow() { FocusFirstField(); }

void TForm1::FormClose() {
    Win32Registry registry;
    WriteSettingsAtClose(registry, *this);
}

void TForm1::FocusFirstField() {
    if (CheckBox2.Checked())
        Edit2.SetFocus();
    else
        Edit1.SetFocus();
}

void TForm1::MenuCommand(int id) {
    switch (id) {
        case IDM_SHORTCUT:
            Make_ShelLink();
            break;
        case IDM_QUIT:
            Programmbeenden1Click();
            break;
        case IDM_INFO:
            Info1Click();
            break;
        default:
            break;
    }
}

void TForm1::Edit1KeyUp() {
    if (Edit1.Text().size() == LocatorLength && Edit1.SelStart() == static_cast<int>(LocatorLength)) Edit2.SetFocus();
}

void TForm1::Edit2KeyUp() {
    if (Edit2.Text().size() == LocatorLength && Edit2.SelStart() == static_cast<int>(LocatorLength)) Button1.SetFocus();
}

void TForm1::CheckBox1Click() {
    if (CheckBox1.Checked()) {
        CheckBox2.SetEnabled(true);
    } else {
        CheckBox2.SetEnabled(false);
        CheckBox2.SetChecked(false);
    }
}

void TForm1::Button1Click() {
    ClickTiming::Start();
    const std::string locator1 = Edit1.Text();
    const std::string locator2 = Edit2.Text();
    if (!LocatorFieldOk(locator1)) {
        ShowWarning(Handle(), "Bitte das Locator 1 -Feld richtig ausfüllen...");
        return;
    }
    if (!LocatorFieldOk(locator2)) {
        ShowWarning(Handle(), "Bitte das Locator 2 -Feld richtig ausfüllen...");
        return;
    }
    RechneLoc(locator1, locator2);
    ClickTiming::Finish();
}

void TForm1::RechneLoc(const std::string& locator1, const std::string& locator2) {
    const std::string working1 = WorkingLocator(locator1);
    const std::string working2 = WorkingLocator(locator2);
    const GridPoint p1 = DecodeWorkingLocator(working1);
    const GridPoint p2 = DecodeWorkingLocator(working2);
    {
        // The scratch field ends up holding Locator 2's working text, as
        // after splitting both locators through it. It is hidden, and filling
        // an edit costs more than the whole calculation, so it is filled
        // once, after the results are painted, or as a failure leaves.
        ScratchFill scratch{LCache, working2};
        const Course course = DistanceAndBearing(p1, p2);  // raises where there is no result
        Label5.SetCaption(course.DistanceText);
        Label6.SetCaption(course.BearingText);
        TurnCompass(course.BearingDeg);
        ClickTiming::Painted();
    }
    {
        Win32Registry registry;
        WriteSettingsAfterCalculation(registry, *this);
    }
    FocusFirstField();
}

void TForm1::TurnCompass(long double bearingDeg) {
    const int k = CompassSector(bearingDeg);
    // The pictures are loaded when the first pointer is drawn, not at start-up.
    if (ImageList1.Count() == 0) ImageList1.LoadStrip(IDB_COMPASS, CompassSize, White);
    // Cleared first: drawing through the mask leaves every other pixel as it
    // was, so the previous pointer would stay.
    Image2.Assign(Image1.GetPicture());
    Picture& picture = Image2.GetPicture();
    picture.SetSize(CompassSize, CompassSize);
    picture.Fill(White);
    ImageList1.Draw(picture, 0, 0, k);
    Image2.Repaint();
}

void TForm1::Button2Click() {
    NewsTiming::Press();
    const auto handOver = [this] {
        ShowSecondaryWindow(*this, *Form2);
        NewsTiming::Shown();
    };
    // A transfer still running (the news window was closed meanwhile) goes
    // on; the window shows what it brings.
    if (NMHTTP1.Busy()) {
        handOver();
        return;
    }
    struct Timed {
        ~Timed() { NewsTiming::Finish(); }
    } timed;
    Form2->Memo1.BeginBody();
    // The hand-over takes tens of milliseconds: it runs while the name is
    // looked up and the connection made, before the request is sent.
    NMHTTP1.Get(NewsUrl, handOver);
}

void TForm1::NMHTTP1PacketRecvd() {
    NewsTiming::DisplayBegin();
    Form2->Memo1.ShowBody(NMHTTP1.Body());
    NewsTiming::DisplayEnd();
}

void TForm1::AppException(const std::exception& e) {
    if (std::string(e.what()) == kNewsNoAddressMessage) {
        Form2->Memo1.SetText(kNewsNoConnectionLine);
    }
    // Everything else is dropped.
}

void TForm1::Label7Click() { OpenAddress(Handle(), GP_HOMEPAGE_URL); }

void TForm1::Make_ShelLink() {
    // Without a known desktop folder (the settings could not be read at
    // start-up) the file name would be "/Gitterpeil.lnk", the root of the
    // drive: nothing is written then.
    if (DesktopFolder.empty()) return;
    WriteDesktopShortcut(DesktopFolder);
}

void TForm1::Programmbeenden1Click() { Application::Instance().Terminate(); }

void TForm1::Info1Click() { ShowSecondaryWindow(*this, *Form3); }
