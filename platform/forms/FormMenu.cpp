// The form's menu bar: made from the layout's menu entries, its commands
// enabled and greyed, and the keys of its commands.
#include "platform/forms/Form.h"
#include "platform/forms/Control.h"

void Form::MakeMenu() {
    if (layout_.menuCount == 0) return;
    menu_ = CreateMenu();
    HMENU popup = nullptr;
    std::vector<ACCEL> keys;
    for (std::size_t i = 0; i < layout_.menuCount; ++i) {
        const MenuEntry& e = layout_.menu[i];
        const std::wstring text = MenuTextOf(e);
        switch (e.kind) {
            case MenuEntry::Popup:
                popup = CreatePopupMenu();
                AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text.c_str());
                break;
            case MenuEntry::Command:
                AppendMenuW(menu_, MF_STRING | (e.grayed ? MF_GRAYED : 0u), static_cast<UINT_PTR>(e.id), text.c_str());
                break;
            case MenuEntry::Item:
                AppendMenuW(popup, MF_STRING | (e.grayed ? MF_GRAYED : 0u), static_cast<UINT_PTR>(e.id), text.c_str());
                break;
        }
        if (e.ctrlKey) keys.push_back(ACCEL{FCONTROL | FVIRTKEY, e.ctrlKey, static_cast<WORD>(e.id)});
    }
    if (!keys.empty()) menuKeys_.Reset(CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size())));
    hasMenu_ = true;
}

void Form::EnableMenuCommand(int id, bool enabled) {
    if (!menu_) return;
    EnableMenuItem(menu_, static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    // An item of a popup is drawn when the popup opens; only a command of
    // the bar itself needs the bar drawn again (which costs a frame change).
    for (std::size_t i = 0; i < layout_.menuCount; ++i)
        if (layout_.menu[i].id == id && layout_.menu[i].kind == MenuEntry::Command) DrawMenuBar(hwnd_);
}

bool Form::TranslateMenuKey(MSG& msg) {
    if (!menuKeys_) return false;
    // Copying and cutting belong to a field with selected text, as in any
    // field, whatever command the menu gives those keys.
    if (msg.message == WM_KEYDOWN && (msg.wParam == 'C' || msg.wParam == 'X')) {
        const Control* focused = GetParent(msg.hwnd) == hwnd_ ? Control::Of(msg.hwnd) : nullptr;
        const auto* field = dynamic_cast<const Edit*>(focused);
        if (field && field->HasSelection()) return false;
    }
    return TranslateAcceleratorW(hwnd_, menuKeys_.Get(), &msg) != 0;
}
