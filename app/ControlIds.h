#pragma once

// Fixed control and menu IDs of the three windows, so that screen readers and
// the end-to-end tests can find every control. Shared with the test driver.

// Form1, the main window ("Gitterpeil 1.0").
#define IDC_GROUPBOX1 101
#define IDC_FORM1_LABEL1 102
#define IDC_FORM1_LABEL2 103
#define IDC_BEVEL2 104
#define IDC_CHECKBOX1 105
#define IDC_CHECKBOX2 106
#define IDC_EDIT1 107
#define IDC_EDIT2 108
#define IDC_BUTTON1 109
#define IDC_LCACHE 110
#define IDC_GROUPBOX2 111
#define IDC_FORM1_LABEL3 112
#define IDC_FORM1_LABEL4 113
#define IDC_FORM1_LABEL5 114
#define IDC_FORM1_LABEL6 115
#define IDC_FORM1_BEVEL1 116
#define IDC_SHAPE1 117
#define IDC_LABEL8 118
#define IDC_LABEL9 119
#define IDC_LABEL10 120
#define IDC_LABEL11 121
#define IDC_IMAGE2 122
#define IDC_IMAGE1 123
#define IDC_LABEL7 124
#define IDC_BUTTON2 125

// Form1's menu commands.
#define IDM_SHORTCUT 201
#define IDM_QUIT 202
#define IDM_INFO 203

// Form2, the news window ("Software-News abrufen...").
#define IDC_MEMO1 301

// Form3, the about window ("Programm-Info...").
#define IDC_FORM3_LABEL2 401
#define IDC_FORM3_LABEL3 402
#define IDC_FORM3_BEVEL1 403
#define IDC_FORM3_LABEL4 404
#define IDC_FORM3_LABEL5 405
