#pragma once

// Fixed control and menu IDs of the program's windows, so that screen readers and
// the end-to-end tests can find every control. Shared with the test driver.

// The main window ("Gitterpeil 1.0").
#define IDC_INPUT_GROUP 101
#define IDC_LOCATOR1_CAPTION 102
#define IDC_LOCATOR2_CAPTION 103
#define IDC_INPUT_RULE 104
#define IDC_SAVE_INPUT 105
#define IDC_LOCATOR1_ONLY 106
#define IDC_LOCATOR1 107
#define IDC_LOCATOR2 108
#define IDC_CALCULATE 109
#define IDC_SCRATCH 110
#define IDC_RESULT_GROUP 111
#define IDC_DISTANCE_CAPTION 112
#define IDC_BEARING_CAPTION 113
#define IDC_DISTANCE 114
#define IDC_BEARING 115
#define IDC_COMPASS_RULE 116
#define IDC_COMPASS_DISC 117
#define IDC_COMPASS_NORTH 118
#define IDC_COMPASS_WEST 119
#define IDC_COMPASS_EAST 120
#define IDC_COMPASS_SOUTH 121
#define IDC_COMPASS_POINTER 122
#define IDC_HOME_PAGE 124
#define IDC_NEWS 125
#define IDC_ROTOR_NEEDLE 126
#define IDC_ROTOR_POSITION 127

// The main window's menu commands.
#define IDM_CREATE_SHORTCUT 201
#define IDM_QUIT 202
#define IDM_INFO 203
#define IDM_ROTOR_TURN 204
#define IDM_ROTOR_LONG_PATH 205
#define IDM_ROTOR_STOP 206
#define IDM_ROTOR_SETTINGS 207
#define IDM_COPY_RESULT 208
#define IDM_MAP 209

// The news window ("Software-News abrufen...").
#define IDC_NEWS_TEXT 301

// The about window ("Programm-Info...").
#define IDC_ABOUT_VERSION 401
#define IDC_ABOUT_AUTHOR 402
#define IDC_ABOUT_RULE 403
#define IDC_ABOUT_DOWNLOAD_CAPTION 404
#define IDC_ABOUT_DOWNLOAD 405

// The rotator settings dialog ("Rotor-Einstellungen").
#define IDC_ROTOR_HOST_CAPTION 501
#define IDC_ROTOR_HOST 502
#define IDC_ROTOR_PORT_CAPTION 503
#define IDC_ROTOR_PORT 504
#define IDC_ROTOR_TEST 505
#define IDC_ROTOR_STATUS 506
#define IDC_ROTOR_RULE 507
#define IDC_ROTOR_OK 508
#define IDC_ROTOR_CANCEL 509

// The map window ("Karte").
#define IDC_MAP 601
#define IDC_MAP_SUN 602
