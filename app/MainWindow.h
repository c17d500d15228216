#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/CalculationPresenter.h"
#include "app/CompassPictures.h"
#include "app/MainWindow_layout.h"
#include "app/ResultDetails.h"
#include "app/RotorMenu.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/http/HttpClient.h"
#include "settings/SettingsView.h"

class NewsWindow;
class AboutWindow;
class MapWindow;

// The main window: two locators in, distance, bearing and compass out. It
// owns the news, about and map windows, made when they are first shown.
class MainWindow : public Form, private SettingsView, private CalculationView, private RotorView {
public:
    MainWindow();
    ~MainWindow() override;

    Edit locator1Edit{*this, IDC_LOCATOR1};
    Edit locator2Edit{*this, IDC_LOCATOR2};
    // Hidden scratch field: holds the working text of the last locator
    // decoded.
    Edit scratchEdit{*this, IDC_SCRATCH};
    CheckBox saveInputCheck{*this, IDC_SAVE_INPUT};
    CheckBox locator1OnlyCheck{*this, IDC_LOCATOR1_ONLY};
    Button calculateButton{*this, IDC_CALCULATE};
    Button newsButton{*this, IDC_NEWS};
    Label distanceLabel{*this, IDC_DISTANCE};
    Label bearingLabel{*this, IDC_BEARING};
    LinkLabel homePageLink{*this, IDC_HOME_PAGE};
    Shape compassDisc{*this, IDC_COMPASS_DISC};
    Image rotorNeedle{*this, IDC_ROTOR_NEEDLE};
    Image compassPointer{*this, IDC_COMPASS_POINTER};
    Label rotorPositionLabel{*this, IDC_ROTOR_POSITION};
    CompassPictures compassPictures;
    HttpClient newsClient;
    RotorMenu rotorMenu{*this, *this};

    void CreateDesktopShortcut();

    NewsWindow& News();
    AboutWindow& About();

private:
    void LoadWindowData() override;
    void OnCreate() override;
    void OnShow() override;
    void OnClose() override;
    void OnDpiChanged() override;
    void RunMenuCommand(int id);

    void OnLocator1KeyUp();
    void OnLocator2KeyUp();
    void OnSaveInputClick();
    void OnCalculateClick();
    void OnNewsClick();
    void OnHomePageClick();
    void OnNewsPacket();
    void OnNewsDone(const std::optional<HttpFailure>& failure);
    void OnQuitClick();
    void OnInfoClick();
    void OnMapCommand();
    void TurnCompass(int sector);

    // CalculationView
    std::optional<std::string> Locator1Text() const override { return locator1Edit.ExactText(); }
    std::optional<std::string> Locator2Text() const override { return locator2Edit.ExactText(); }
    void ShowWarning(const std::string& text) override;
    void ShowResult(const CalculationResult& result) override;
    void SetScratchText(const std::string& text) override { scratchEdit.SetText(text); }
    void ShowDetails(const std::string& tip, const std::string& clipboardLine) override;
    void FocusFirstField() override;
    // A picture over the compass: its size, and the centre of the disc
    // beneath it in the picture, about which pointer and needle turn.
    struct CompassPivot {
        int size;
        double x, y;
    };
    CompassPivot PivotOf(const Control& picture) const;
    void ShowRotorNeedle();

    // RotorView
    void ShowRotor(const std::optional<double>& azimuth, const std::string& text) override;

    // SettingsView
    std::string Locator1() const override { return locator1Edit.Text(); }
    void SetLocator1(const std::string& text) override { locator1Edit.SetText(text); }
    std::string Locator2() const override { return locator2Edit.Text(); }
    void SetLocator2(const std::string& text) override { locator2Edit.SetText(text); }
    bool SaveInput() const override { return saveInputCheck.Checked(); }
    void SetSaveInput(bool checked) override { saveInputCheck.SetChecked(checked); }
    bool Locator1Only() const override { return locator1OnlyCheck.Checked(); }
    void SetLocator1Only(bool checked) override { locator1OnlyCheck.SetChecked(checked); }
    int Left() const override { return Form::Left(); }
    int Top() const override { return Form::Top(); }
    void PlaceAt(int left, int top) override { Form::PlaceAt(left, top); }

    // Where the desktop shortcut goes; found once while the window is
    // created, empty when the settings could not be read.
    std::wstring desktopFolder_;
    // The compass sector shown, or -1 before the first result.
    int sector_ = -1;
    // The rotator's azimuth on the needle, none while it is not shown.
    std::optional<double> rotorAzimuth_;
    // The figures of the last result: a tip over the results, and the copy command.
    ResultDetails resultDetails_{*this, IDM_COPY_RESULT};
    CalculationPresenter calculation_{*this, *this};
    std::unique_ptr<NewsWindow> newsWindow_;
    std::unique_ptr<AboutWindow> aboutWindow_;
    // The map of the last result (nothing before the first): its window is
    // made when the command first opens it.
    struct MapCourse {
        std::string Locator1, Locator2, Name;
    };
    std::optional<MapCourse> mapCourse_;
    std::unique_ptr<MapWindow> mapWindow_;
};
