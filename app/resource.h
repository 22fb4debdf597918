// Resource and control ids of the dialog program. Kept free of other
// includes so that the resource compiler reads it too.
#pragma once

#define IDR_MAINFRAME 128
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_CONVERTER_DIALOG 102
#define IDM_ABOUTBOX 0x0010

#define IDC_OPEN_PDB 1000
#define IDC_SAVE_VRML_AS 1001
#define IDC_MAKE_VRML 1003
#define IDC_MAKE_HTML 1005
#define IDC_MAKE_TEXT 1006
#define IDC_REREAD_PDB 1007
#define IDC_USE_CONECT 1008
#define IDC_USE_MAX_BOND_LENGTH 1009
#define IDC_MAX_BOND_LENGTH 1010
#define IDC_BALL_AND_STICK 1011
#define IDC_STICK 1012
#define IDC_SPACE_FILLING 1013
#define IDC_RIBBONS 1014
#define IDC_HIDE_HYDROGENS 1015
#define IDC_ANCHOR_BONDS 1016
#define IDC_ANCHOR_ATOMS 1017
#define IDC_LINK_TO_HTML 1018
#define IDC_ABOUT 1019

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
