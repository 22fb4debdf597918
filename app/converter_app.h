#pragma once
#include "app/win_app.h"
#include "molecule/molecule.h"

// Shows the main dialog and ends the program when it closes.
class CConverterApp : public CWinApp {
 public:
  BOOL InitInstance() override;
};

extern CConverterApp theApp;
// The program's one molecule store, constructed right after theApp.
extern CMolecule theMolecule;
