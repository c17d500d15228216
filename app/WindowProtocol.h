#pragma once

class Form;

// How a secondary window (news, about) takes over from the main window and
// hands back: at most one of them is in use at a time.
void ShowSecondaryWindow(Form& mainForm, Form& window);
void HandBackToMainWindow(Form& mainForm);
