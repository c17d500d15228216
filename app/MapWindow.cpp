/*
 * Shows a course as a map picture with two lines of sun times below it. ShowCourse stores the
 * scene and clears drawn_; the drawing itself waits for the map view's paint, when DrawIfNeeded
 * brings picture_ up to date and hands over its pixels. While the window is shown, a timer rearmed
 * for the next full minute moves the picture's time on and, when the UTC day changes, renews the
 * sun lines. Place and size are read at the first Open and stored on hiding.
 */
#include "app/MapWindow.h"

#include <algorithm>
#include <cmath>

#include "app/UtcClock.h"
#include "calc/DetailTexts.h"
#include "platform/forms/Application.h"
#include "platform/registry/Win32Registry.h"
#include "settings/MapSettings.h"

namespace {

// COLORREF keeps red in its lowest byte, the result has it in the highest: navy, 0x800000 as a
// COLORREF, becomes 0x000080.
std::uint32_t Rgb24(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
           GetBValue(c);
}

COLORREF ColourRef(std::uint32_t rgb) { return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); }

// GridPoint takes the longitude first; callers here pass the latitude first.
GridPoint PointAt(double latDeg, double lonDeg) { return GridPoint{lonDeg, latDeg}; }

}  // namespace

MapWindow::MapWindow(Form& mainWindow) : Form(map_window::Form), mainWindow_(mainWindow) {
    mapView.OnPaint = [this] { DrawIfNeeded(); };
}

// The timer's id is this object's address, so a tick after destruction would use a dead pointer.
MapWindow::~MapWindow() {
    if (Handle()) KillTimer(Handle(), reinterpret_cast<UINT_PTR>(this));
}

void MapWindow::ShowCourse(const std::string& locator1, const std::string& locator2, const std::string& name) {
    scene_ = MapSceneFor(locator1, locator2);
    locator1_ = locator1;
    locator2_ = locator2;
    hasCourse_ = true;
    drawn_ = false;
    mapView.SetName(name);
    // -1 matches no current day, so new locators get their lines even on the day already shown.
    sunDay_ = -1;
    ShowSunTimes(UtcSecondsNow());
    mapView.Repaint();
}

void MapWindow::Open() {
    if (!placed_) {
        placed_ = true;
        Win32Registry registry;
        const MapWindowPlace place = ReadMapWindowPlace(registry);
        const auto resize = [&] { SetClientSize(Scale(place.Size), Scale(place.Size) + Scale(map_window::SunHeight)); };
        resize();
        if (place.Left) {
            const UINT dpi = Dpi();
            PlaceAt(*place.Left, *place.Top);
            // On a monitor of another scale the size is the stored one at that scale.
            if (Dpi() != dpi) resize();
        } else {
            CentreInWorkArea();
        }
        Arrange();
    }
    if (Visible()) {
        BringToFront();
        return;
    }
    Show();
    BringToFront();
}

void MapWindow::StorePlace() {
    // Stored at 96 dpi: a side of 720 pixels at 144 dpi gives 480.
    const int size96 = static_cast<int>(std::lround(MapSide() * 96.0 / Dpi()));
    Win32Registry registry;
    WriteMapWindowPlace(registry, Left(), Top(), std::clamp(size96, LeastMapSize, GreatestMapSize));
}

bool MapWindow::PreTranslateKey(MSG& msg) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        Application::Instance().DropKeyUp(VK_ESCAPE);
        Hide();
        return true;
    }
    return Form::PreTranslateKey(msg);
}

void MapWindow::OnShow() {
    mapView.SetFocus();
    ShowSunTimes(UtcSecondsNow());
    StartMinuteTimer();
}

void MapWindow::OnHide() {
    KillTimer(Handle(), reinterpret_cast<UINT_PTR>(this));
    mainWindow_.BringToFront();
    StorePlace();
}

void MapWindow::OnResized() { Arrange(); }

void MapWindow::OnSizeMove(bool begins) {
    dragging_ = begins;
    // With dragging_ now false, this paint draws at the final size instead of stretching.
    if (!begins) mapView.Repaint();
}

void MapWindow::OnDpiChanged() { Arrange(); }

int MapWindow::MapSide() const {
    const SIZE client = CurrentClientSize();
    return std::max(1, static_cast<int>(std::min(client.cx, client.cy - Scale(map_window::SunHeight))));
}

void MapWindow::Arrange() {
    const SIZE client = CurrentClientSize();
    const int sunHeight = Scale(map_window::SunHeight), margin = Scale(map_window::SunMargin);
    const int mapBottom = std::max(0, static_cast<int>(client.cy) - sunHeight);
    mapView.MoveTo(RECT{0, 0, client.cx, mapBottom});
    sunLabel.MoveTo(RECT{margin, mapBottom + Scale(2), std::max(margin, static_cast<int>(client.cx) - margin),
                         static_cast<LONG>(client.cy) - Scale(2)});
}

void MapWindow::DrawIfNeeded() {
    RECT r{};
    GetClientRect(mapView.Handle(), &r);
    const int side = std::max(16, static_cast<int>(std::min(r.right, r.bottom)));
    const bool contrast = HighContrast();
    const std::array<std::uint32_t, 5> look{Dpi(), contrast, Rgb24(GetSysColor(COLOR_WINDOW)),
                                            Rgb24(GetSysColor(COLOR_WINDOWTEXT)), Rgb24(GetSysColor(COLOR_HIGHLIGHT))};
    const MapColours colours =
        contrast ? HighContrastMapColours(look[2], look[3], look[4]) : StandardMapColours();
    // During a drag the last picture is only stretched to the new side; a changed look still
    // forces a new one.
    if (dragging_ && picture_ && drawn_ && look == look_) {
        mapView.SetPixels(picture_->Pixels().data(), picture_->Size(), picture_->Size(), ColourRef(colours.Outside),
                          SIZE{side, side});
        return;
    }
    // A new picture holds no course yet, so drawn_ falls and the scene is drawn into it below.
    if (!picture_ || picture_->Size() != side || look != look_) {
        picture_ = std::make_unique<MapPicture>(side, static_cast<double>(Dpi()) / 96, colours);
        look_ = look;
        drawn_ = false;
    }
    if (!drawn_ && hasCourse_) {
        picture_->Draw(scene_, UtcSecondsNow());
        drawn_ = true;
    }
    mapView.SetPixels(picture_->Pixels().data(), side, side, ColourRef(colours.Outside));
}

void MapWindow::StartMinuteTimer() {
    // Just after the next full minute.
    const double now = UtcSecondsNow();
    // At 125.5 s the next minute is 180 s, so the timer waits 54500 ms plus 20, to land past the
    // boundary.
    const double next = (std::floor(now / 60) + 1) * 60;
    SetTimer(Handle(), reinterpret_cast<UINT_PTR>(this), static_cast<UINT>((next - now) * 1000) + 20, &MinuteTimer);
}

void CALLBACK MapWindow::MinuteTimer(HWND, UINT, UINT_PTR id, DWORD) {
    auto* self = reinterpret_cast<MapWindow*>(id);
    Application::Instance().Guard([self] { self->OnMinute(); });
}

void MapWindow::OnMinute() {
    // SetTimer repeats at the interval last set, which may have been a partial minute; rearming
    // under the same id replaces it.
    StartMinuteTimer();
    const double now = UtcSecondsNow();
    if (picture_ && drawn_) {
        picture_->SetTime(now);
        mapView.Repaint();
    }
    ShowSunTimes(now);
}

void MapWindow::ShowSunTimes(double utcSeconds) {
    // Whole UTC days since 1970: 86399 s is day 0, 86400 s is day 1.
    const long long day = static_cast<long long>(std::floor(utcSeconds / 86400));
    if (!hasCourse_ || day == sunDay_) return;
    sunDay_ = day;
    sunLabel.SetText(SunTimesText(locator1_, PointAt(scene_.CentreLatDeg, scene_.CentreLonDeg), utcSeconds) + "\r\n" +
                     SunTimesText(locator2_, PointAt(scene_.Target.LatDeg, scene_.Target.LonDeg), utcSeconds));
}
