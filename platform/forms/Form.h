#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/Layout.h"
#include "platform/forms/Picture.h"

class Control;

// A top-level window built from its layout table. Derived forms bind their
// handlers to the controls' events and override the form events.
class Form {
public:
    explicit Form(const FormSpec& layout);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Creates the window and all its controls, hidden, then runs FormCreate.
    // The first form created is the main form: it is not owned and has the
    // task-bar button; the others belong to the application.
    void Create(bool isMainForm);
    void Destroy();

    HWND Handle() const { return hwnd_; }
    // The control's window; kept from its creation, as asking the system for
    // a child by its ID costs a round trip to the window server under Wine.
    HWND Item(int id) const;
    const ControlSpec* SpecOf(int id) const;
    const FormSpec& Layout() const { return spec_; }

    // Showing makes the form visible (running FormShow when it was hidden);
    // hiding runs FormHide when it was visible.
    void Show();
    void Hide();
    bool Visible() const;
    void BringToFront();
    void SetEnabled(bool enabled);
    bool Enabled() const;
    enum class WindowState { Normal, Minimized };
    void SetWindowState(WindowState state);

    // Window position on the screen; placing it ends the centring.
    int Left() const;
    int Top() const;
    void PlaceAt(int left, int top);

    // The tab key: moves the focus to the next (or previous) control in tab
    // order. False when the key belongs to the focused control.
    bool HandleTabKey(HWND focused, bool forward);

    void Register(Control& control);
    // The form's menu bar; the client area keeps its size.
    void SetMenu(HMENU menu);
    std::function<void(int id)> OnMenuCommand;
    HFONT FontFor(int id) const;
    // The size of a text in the control's font.
    SIZE TextExtent(int id, const std::wstring& text);
    // Paints a graphic control (and what it overlaps) now.
    void RepaintGraphic(int id);
    // A graphic control looks different (a drawn label's text changed).
    void GraphicsChanged();
    void ShowHint(int id, const std::string& hint);

protected:
    // The window's own data beyond its controls (menu, pictures), loaded
    // right after the controls exist and before FormCreate.
    virtual void LoadWindowData() {}
    virtual void FormCreate() {}
    virtual void FormShow() {}
    virtual void FormHide() {}
    // The close button of a main form: runs before the program ends.
    virtual void FormClose() {}

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK ChildProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
    void CreateControls();
    HWND CreateControl(const ControlSpec& c);
    POINT ClientPlace(const ControlSpec& c) const;
    HFONT MakeFont(const FontSpec& f);
    RECT ClientRect(const ControlSpec& c) const;
    bool EnsureScene();
    void ReleaseScene();
    void PaintScene(HDC target, const ControlSpec& c);
    // The visible graphic controls of table entries from..to-1 in the area.
    void PaintGraphics(HDC dc, const RECT& area, std::size_t from, std::size_t to);
    // What lies beneath a picture control, kept from its first paint.
    struct Backdrop {
        int id;
        bool valid;
        std::vector<std::uint32_t> pixels;
    };
    Backdrop& BackdropOf(int id);
    // Copies the scene's pixels of a place into pixels (save) or back.
    void CopyArea(std::vector<std::uint32_t>& pixels, const RECT& place, bool save);
    void CopyPicture(const Picture& picture, const RECT& place, const RECT& area);
    void OnClose();
    void RememberFocus();
    void RestoreFocus();
    LRESULT OnColor(HDC dc, HWND child);

    const FormSpec& spec_;
    HWND hwnd_ = nullptr;
    bool isMainForm_ = false;
    HWND lastFocus_ = nullptr;
    HWND tooltip_ = nullptr;
    std::map<int, Control*> controls_;
    std::vector<std::pair<int, HWND>> items_;
    // Edit windows whose key releases the form hears: their own procedures.
    std::vector<std::pair<HWND, WNDPROC>> editProcs_;
    std::map<int, HFONT> fonts_;
    std::vector<HFONT> ownedFonts_;
    std::vector<int> tabSequence_;
    std::vector<std::unique_ptr<std::wstring>> hints_;
    std::vector<std::pair<FontSpec, HFONT>> madeFonts_;
    // The off-screen copy of the client area that graphic controls are
    // drawn in, made at the first paint.
    HDC sceneDc_ = nullptr;
    HBITMAP sceneBitmap_ = nullptr;
    HGDIOBJ sceneOld_ = nullptr;
    std::uint32_t* sceneBits_ = nullptr;
    std::vector<Backdrop> backdrops_;
};
