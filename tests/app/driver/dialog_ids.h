// Control ids of the main dialog, as the dialog's template lists them.
#pragma once
#include <windows.h>

const int kExit = IDOK;
const int kOpenPdb = 1000, kSaveVrmlAs = 1001, kMakeVrml = 1003, kMakeHtml = 1005, kMakeText = 1006,
          kRereadPdb = 1007, kUseConect = 1008, kUseMaxBondLength = 1009, kMaxBondLength = 1010,
          kBallAndStick = 1011, kStick = 1012, kSpaceFilling = 1013, kRibbons = 1014,
          kHideHydrogens = 1015, kAnchorBonds = 1016, kAnchorAtoms = 1017, kLinkToHtml = 1018,
          kAbout = 1019;
