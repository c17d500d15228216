#include "app/MainWindow.h"

#include <stdexcept>

#include "app/AboutWindow.h"
#include "app/BenchTiming.h"
#include "app/MapWindow.h"
#include "app/NewsWindow.h"
#include "app/RotorNeedle.h"
#include "app/UtcClock.h"
#include "app/WindowProtocol.h"
#include "calc/Locator.h"
#include "news/NewsUrl.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dpi.h"
#include "platform/forms/Text.h"
#include "platform/forms/WarningBox.h"
#include "platform/registry/Win32Registry.h"
#include "platform/rotator/RotatorBearing.h"
#include "settings/SettingsStore.h"
#include "shell/DesktopFolder.h"
#include "shell/OpenAddress.h"
#include "shell/Shortcut.h"

namespace {

// The address without its scheme, for the link's tooltip.
std::string WithoutScheme(const std::string& url) {
    const auto at = url.find("://");
    return at == std::string::npos ? url : url.substr(at + 3);
}

}  // namespace

MainWindow::MainWindow() : Form(main_window::Form) {
    locator1Edit.OnKeyUp = [this](WPARAM) { OnLocator1KeyUp(); };
    locator2Edit.OnKeyUp = [this](WPARAM) { OnLocator2KeyUp(); };
    saveInputCheck.OnClick = [this] { OnSaveInputClick(); };
    calculateButton.OnClick = [this] { OnCalculateClick(); };
    newsButton.OnClick = [this] { OnNewsClick(); };
    homePageLink.OnClick = [this] { OnHomePageClick(); };
    newsClient.OnBodyPiece = [this] { OnNewsPacket(); };
    OnMenuCommand = [this](int id) { RunMenuCommand(id); };
}

MainWindow::~MainWindow() = default;

NewsWindow& MainWindow::News() {
    // Made when first shown: a window the user cannot see yet costs the
    // start-up nothing.
    if (!newsWindow_) {
        newsWindow_ = std::make_unique<NewsWindow>(*this);
        newsWindow_->Create(false);
    }
    return *newsWindow_;
}

AboutWindow& MainWindow::About() {
    if (!aboutWindow_) {
        aboutWindow_ = std::make_unique<AboutWindow>(*this);
        aboutWindow_->Create(false);
    }
    return *aboutWindow_;
}

void MainWindow::LoadWindowData() {
    homePageLink.SetHint(WithoutScheme(GP_HOMEPAGE_URL));
    // The figures' tip shows over either result and over the whole compass:
    // the disc with the pointer and the letters on it.
    auto control = [this](int id) -> const Control* {
        for (const Control* c : Controls())
            if (c->Id() == id) return c;
        throw std::logic_error("no such control in the layout");
    };
    resultDetails_.Attach({{&distanceLabel},
                           {&bearingLabel},
                           {&compassDisc, &compassPointer, control(IDC_COMPASS_NORTH), control(IDC_COMPASS_WEST),
                            control(IDC_COMPASS_EAST), control(IDC_COMPASS_SOUTH), &rotorNeedle}});
}

void MainWindow::OnCreate() {
    Win32Registry registry;
    ReadSettings(registry, *this);
    desktopFolder_ = LookupDesktopFolder(registry);
}

void MainWindow::OnShow() {
    FocusFirstField();
    rotorMenu.Watch();
}

void MainWindow::OnClose() {
    // The map window open at the end keeps its place as when it closes.
    if (mapWindow_ && mapWindow_->Visible()) Application::Instance().Guard([this] { mapWindow_->StorePlace(); });
    Win32Registry registry;
    WriteSettingsAtClose(registry, *this);
}

void MainWindow::OnDpiChanged() {
    // The pointer is drawn again at the new size.
    if (sector_ >= 0) TurnCompass(sector_);
    if (rotorAzimuth_) ShowRotorNeedle();
}

void MainWindow::FocusFirstField() {
    if (locator1OnlyCheck.Checked())
        locator2Edit.SetFocus();
    else
        locator1Edit.SetFocus();
}

void MainWindow::RunMenuCommand(int id) {
    switch (id) {
        case IDM_CREATE_SHORTCUT:
            CreateDesktopShortcut();
            break;
        case IDM_COPY_RESULT:
            resultDetails_.Copy();
            break;
        case IDM_QUIT:
            OnQuitClick();
            break;
        case IDM_INFO:
            OnInfoClick();
            break;
        case IDM_MAP:
            OnMapCommand();
            break;
        default:
            rotorMenu.RunCommand(id);
            break;
    }
}

void MainWindow::OnLocator1KeyUp() {
    // A full locator typed to its end jumps on; editing inside a full field does not.
    if (locator1Edit.Text().size() == LocatorLength && locator1Edit.SelStart() == static_cast<int>(LocatorLength))
        locator2Edit.SetFocus();
}

void MainWindow::OnLocator2KeyUp() {
    if (locator2Edit.Text().size() == LocatorLength && locator2Edit.SelStart() == static_cast<int>(LocatorLength))
        calculateButton.SetFocus();
}

void MainWindow::OnSaveInputClick() {
    if (saveInputCheck.Checked()) {
        locator1OnlyCheck.SetEnabled(true);
    } else {
        locator1OnlyCheck.SetEnabled(false);
        locator1OnlyCheck.SetChecked(false);
    }
}

void MainWindow::OnCalculateClick() {
    ClickTiming::Start();
    Win32Registry registry;
    if (calculation_.Calculate(registry, UtcSecondsNow())) ClickTiming::Finish();
}

void MainWindow::ShowWarning(const std::string& text) { ::ShowWarning(Handle(), text); }

void MainWindow::ShowResult(const CalculationResult& result) {
    distanceLabel.SetCaption(result.DistanceCaption);
    bearingLabel.SetCaption(result.BearingCaption);
    TurnCompass(result.Sector);
    ClickTiming::Painted();
    rotorMenu.SetBearing(result.BearingDeg);
    compassDisc.SetName(result.CompassName);
    compassPointer.SetName(result.CompassName);
    if (!mapCourse_) EnableMenuCommand(IDM_MAP, true);
    mapCourse_ = MapCourse{result.Locator1, result.Locator2, result.MapName};
    if (mapWindow_) mapWindow_->ShowCourse(result.Locator1, result.Locator2, result.MapName);
}

void MainWindow::ShowDetails(const std::string& tip, const std::string& clipboardLine) {
    resultDetails_.Show(tip, clipboardLine);
}

MainWindow::CompassPivot MainWindow::PivotOf(const Control& picture) const {
    const RECT disc = compassDisc.Place();
    const RECT place = picture.Place();
    const int d = std::min(disc.right - disc.left, disc.bottom - disc.top);
    const double centreX = disc.left + (disc.right - disc.left - d) / 2 + d / 2.0;
    const double centreY = disc.top + (disc.bottom - disc.top - d) / 2 + d / 2.0;
    return {place.right - place.left, centreX - place.left, centreY - place.top};
}

void MainWindow::TurnCompass(int sector) {
    sector_ = sector;
    // The pointer turns about the centre of the disc beneath it.
    const CompassPivot pivot = PivotOf(compassPointer);
    compassPictures.DrawPointer(compassPointer.GetPicture(), sector, pivot.size, pivot.x, pivot.y,
                                static_cast<double>(Dpi()) / LayoutDpi);
    compassPointer.Repaint();
}

void MainWindow::ShowRotor(const std::optional<double>& azimuth, const std::string& text) {
    if (rotorPositionLabel.Text() != text) {
        rotorPositionLabel.SetText(text);
        // What the needle shows, for screen readers, as the label says it.
        rotorNeedle.SetName(text.empty() ? "Rotor" : text);
    }
    resultDetails_.SetRotorLine(azimuth ? text : "");
    if (azimuth == rotorAzimuth_) return;
    rotorAzimuth_ = azimuth;
    ShowRotorNeedle();
}

void MainWindow::ShowRotorNeedle() {
    Picture& picture = rotorNeedle.GetPicture();
    const CompassPivot pivot = PivotOf(rotorNeedle);
    if (rotorAzimuth_) {
        DrawRotorNeedle(picture, pivot.size, pivot.x, pivot.y, static_cast<double>(Dpi()) / LayoutDpi,
                        *rotorAzimuth_);
    } else {
        picture.SetSize(pivot.size, pivot.size);
        picture.Fill(White);
    }
    // The pointer above keeps what lies beneath it: that changed.
    SceneChanged();
    rotorNeedle.Repaint();
    compassPointer.Repaint();
}

void MainWindow::OnNewsClick() {
    NewsTiming::Press();
    // A transfer still running (the news window was closed meanwhile) goes
    // on; the window shows what it brings.
    if (!newsClient.Busy()) {
        News().BeginBody();
        newsClient.Get(NewsUrl, [this](const std::optional<HttpFailure>& failure) { OnNewsDone(failure); });
    }
    // The window is handed over while the server answers (or, with a slow
    // name lookup, while that goes on), before anything of the answer is
    // shown.
    ShowSecondaryWindow(*this, News());
    NewsTiming::Shown();
}

void MainWindow::OnNewsPacket() {
    NewsTiming::DisplayBegin();
    News().ShowBody(newsClient.Body());
    NewsTiming::DisplayEnd();
}

void MainWindow::OnNewsDone(const std::optional<HttpFailure>& failure) {
    Application::Instance().Guard([&] {
        // Only a name that could not be found is told; every other failure
        // leaves the text as far as it came.
        if (failure && failure->Kind == HttpFailureKind::NoAddress) News().ShowNoConnection();
    });
    NewsTiming::Finish();
}

void MainWindow::OnHomePageClick() {
    Application::Instance().UseCom();
    OpenAddress(Handle(), GP_HOMEPAGE_URL);
}

void MainWindow::CreateDesktopShortcut() {
    // Without a known desktop folder (the settings could not be read at
    // start-up) the file name would be "/Gitterpeil.lnk", the root of the
    // drive: nothing is written then.
    if (desktopFolder_.empty()) return;
    Application::Instance().UseCom();
    WriteDesktopShortcut(desktopFolder_);
}

void MainWindow::OnQuitClick() { Application::Instance().Terminate(); }

void MainWindow::OnInfoClick() { ShowSecondaryWindow(*this, About()); }

void MainWindow::OnMapCommand() {
    // The command is greyed until the first result; its key may still come.
    if (!mapCourse_) return;
    if (!mapWindow_) {
        mapWindow_ = std::make_unique<MapWindow>(*this);
        mapWindow_->Create(false);
        mapWindow_->ShowCourse(mapCourse_->Locator1, mapCourse_->Locator2, mapCourse_->Name);
    }
    mapWindow_->Open();
}
