#pragma once
#include "app/win_app.h"

// Shows the main dialog and ends the program when it closes.
class CConverterApp : public CWinApp {
 public:
  BOOL InitInstance() override;
};

extern CConverterApp theApp;
