/*
 * Disables and minimises the main window while a secondary one is up, and undoes both when that
 * one hides.
 */
#include "app/WindowProtocol.h"

#include "platform/forms/Form.h"

void ShowSecondaryWindow(Form& mainForm, Form& window) {
    mainForm.SetEnabled(false);
    mainForm.SetWindowState(Form::WindowState::Minimized);
    window.Show();
    window.BringToFront();
}

void HandBackToMainWindow(Form& mainForm) {
    mainForm.SetWindowState(Form::WindowState::Normal);
    mainForm.SetEnabled(true);
    mainForm.BringToFront();
}
