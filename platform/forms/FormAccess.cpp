// What makes a form usable without a mouse and with the system's aids:
// characters that Alt takes (mnemonics), their underlining (keyboard cues)
// and the system's high-contrast colours.

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/forms/Mnemonic.h"
#include "platform/forms/Text.h"

namespace {

bool SystemHighContrast() {
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof hc;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON);
}

// The user asked for underlined characters at all times.
bool CuesAlwaysShown() {
    BOOL always = FALSE;
    return SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &always, 0) && always;
}

bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

wchar_t Capital(wchar_t c) {
    return static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(UINT_PTR{c}))));
}

wchar_t MnemonicKey(const char* text) {
    const char mark = MnemonicOf(text);
    return mark ? Capital(Cp1252ToUtf16(std::string(1, mark))[0]) : L'\0';
}

bool Usable(HWND hwnd) { return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

}  // namespace

void Form::ReadAccessSettings() {
    highContrast_ = SystemHighContrast();
    if (CuesAlwaysShown()) {
        cues_ = Cues::Always;
        cuesShown_ = true;
    } else {
        // Hidden from the start. Where the system keeps the window's UI
        // state (its controls then hide the underlines themselves) the marks
        // stay in the texts, where screen readers find the keys; Wine keeps
        // none.
        SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEACCEL), 0);
        cues_ = (SendMessageW(hwnd_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) ? Cues::UiState : Cues::Texts;
        cuesShown_ = false;
    }
    // The menu bar came with the window, its marks left out as at rest
    // without cues: they go back in where the texts keep them.
    if (cues_ != Cues::Texts) SetMenuBarTexts();
}

void Form::AccessSettingsChanged() {
    const bool contrast = SystemHighContrast();
    if (contrast != highContrast_) {
        highContrast_ = contrast;
        // The pictures' kept backdrops hold the old colours.
        scene_.Changed();
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    const bool always = CuesAlwaysShown();
    if (always == (cues_ == Cues::Always)) return;
    if (always) {
        ShowKeyboardCues(true);
        cues_ = Cues::Always;
    } else {
        cues_ = Cues::Texts;
        ShowKeyboardCues(false);
    }
}

std::wstring Form::WindowTextOf(const ControlLayout& c) const {
    if (c.name) return Cp1252ToUtf16(c.name);
    if ((c.flags & Mnemonic) && cues_ == Cues::Texts && !cuesShown_) return Cp1252ToUtf16(WithoutMnemonicMark(c.text));
    return Cp1252ToUtf16(c.text ? c.text : "");
}

std::wstring Form::MenuTextOf(const MenuEntry& e) const {
    // The items' marks show only in an open popup: they stay.
    const bool hide = e.kind != MenuEntry::Item && cues_ == Cues::Texts && !cuesShown_;
    std::wstring text = Cp1252ToUtf16(hide ? WithoutMnemonicMark(e.text) : std::string(e.text));
    if (e.keyText) text += L"\t" + Cp1252ToUtf16(e.keyText);
    return text;
}

void Form::ShowKeyboardCues(bool show) {
    if (show == cuesShown_ || cues_ == Cues::Always) return;
    cuesShown_ = show;
    SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(show ? UIS_CLEAR : UIS_SET, UISF_HIDEACCEL), 0);
    if (cues_ != Cues::Texts) return;
    for (Control* c : controls_)
        if (c->Layout().flags & Mnemonic) SetWindowTextW(c->Handle(), WindowTextOf(c->Layout()).c_str());
    SetMenuBarTexts();
}

void Form::SetMenuBarTexts() {
    if (!menu_) return;
    UINT position = 0;
    for (std::size_t i = 0; i < layout_.menuCount; ++i) {
        const MenuEntry& e = layout_.menu[i];
        if (e.kind == MenuEntry::Item) continue;
        std::wstring text = MenuTextOf(e);
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_STRING;
        mii.dwTypeData = text.data();
        SetMenuItemInfoW(menu_, position++, TRUE, &mii);
    }
    // A window not shown yet draws its bar when it shows.
    if (IsWindowVisible(hwnd_)) DrawMenuBar(hwnd_);
}

void Form::FollowAltKey(const MSG& msg) {
    if (cues_ == Cues::Always) return;
    bool alt = false;
    if (msg.wParam == VK_MENU && msg.message == WM_SYSKEYDOWN) {
        alt = true;  // with Ctrl (AltGr) it would come as WM_KEYDOWN
    } else if (msg.wParam == VK_MENU && (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)) {
        alt = false;
    } else if (cuesShown_) {
        // Alt may have been let go where the form did not hear it (in a
        // message box, a menu, another window).
        alt = Held(VK_MENU);
    } else {
        return;
    }
    ShowKeyboardCues(alt || inMenu_);
}

void Form::MenuModeChanged(bool entered) {
    // The menu bar entered from the keyboard (Alt alone, F10) shows its
    // characters; entered with a click it does not.
    inMenu_ = entered && !Held(VK_LBUTTON) && !Held(VK_RBUTTON);
    ShowKeyboardCues(inMenu_ || Held(VK_MENU));
}

bool Form::RunMnemonic(wchar_t character) {
    const wchar_t wanted = Capital(character);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const ControlLayout& c = controls_[i]->Layout();
        if (!(c.flags & Mnemonic) || MnemonicKey(c.text) != wanted || !Usable(controls_[i]->Handle())) continue;
        chordPending_ = true;
        if (c.kind == ControlKind::Button || c.kind == ControlKind::CheckBox) {
            // What a click does, for a check box the toggle with it.
            SendMessageW(controls_[i]->Handle(), BM_CLICK, 0, 0);
            return true;
        }
        // A label names the field that follows it in window order.
        for (std::size_t j = i + 1; j < controls_.size(); ++j) {
            if (controls_[j]->TakesTab() && Usable(controls_[j]->Handle())) {
                ::SetFocus(controls_[j]->Handle());
                break;
            }
        }
        return true;
    }
    return false;
}

bool Form::EndsMnemonicChord(const MSG& msg) {
    if (!chordPending_) return false;
    if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
        if (msg.wParam == VK_MENU) {
            chordPending_ = false;
            return true;
        }
        if (Held(VK_MENU)) return true;  // the character, let go before Alt
    }
    // Alt was let go elsewhere (in a message box the mnemonic opened).
    if (msg.message != WM_SYSKEYDOWN) chordPending_ = false;
    return false;
}
