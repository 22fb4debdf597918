// Checks of the program's resources as the running windows show them: the
// main dialog and About box templates (kinds, ids, captions, styles, tab
// order, rectangles in dialog units) and the version record.
#pragma once
#include <windows.h>

#include <string>

void CheckMainTemplate(HWND dialog);
void CheckAboutTemplate(HWND about, HWND dialog);
void CheckVersionRecord(const std::string& exe);
// The rectangles the templates in exe's resources give, icon controls
// included: a running icon control takes its icon's size, whatever the
// template said.
void CheckTemplateRectangles(const std::string& exe);
std::string Hex(unsigned long value);
