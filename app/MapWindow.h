#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/MapWindow_layout.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "resources/MapPicture.h"

// The map round locator 1 with the path to locator 2, night for the current
// minute, and sunrise and sunset at both locators. Not modal and resizable;
// its place and size are kept in the settings. It is made when first
// opened, and each result after that draws it again.
class MapWindow : public Form {
public:
    explicit MapWindow(Form& mainWindow);
    ~MapWindow() override;

    PixelView mapView{*this, IDC_MAP};
    Label sunLabel{*this, IDC_MAP_SUN};

    // The course of a result, by its locators; `name` is what screen
    // readers read of the map.
    void ShowCourse(const std::string& locator1, const std::string& locator2, const std::string& name);
    // Shown (the first time at its stored place and size) and brought to front.
    void Open();
    // Its place and size into the settings.
    void StorePlace();

    // Escape closes it.
    bool PreTranslateKey(MSG& msg) override;

private:
    void OnShow() override;
    void OnHide() override;
    void OnResized() override;
    void OnSizeMove(bool begins) override;
    void OnDpiChanged() override;

    // The map takes the client area but the text below it.
    void Arrange();
    // Before the map paints: a new picture when its size, scale or colours
    // changed, drawn when the course changed.
    void DrawIfNeeded();
    void StartMinuteTimer();
    static void CALLBACK MinuteTimer(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);
    void OnMinute();
    // The sunrise and sunset lines of the UTC date of the moment, when that
    // date is not the one shown.
    void ShowSunTimes(double utcSeconds);
    int MapSide() const;

    Form& mainWindow_;
    std::string locator1_, locator2_;
    MapScene scene_{};
    bool hasCourse_ = false, drawn_ = false, placed_ = false;
    // While the user drags the frame, the picture is stretched, and drawn
    // at its new size when the drag ends.
    bool dragging_ = false;
    long long sunDay_ = -1;  // days since 1970 of the sun lines shown
    std::unique_ptr<MapPicture> picture_;
    // What the picture was made for: dpi, high contrast and the system's
    // colours it takes then.
    std::array<std::uint32_t, 5> look_{};
};
