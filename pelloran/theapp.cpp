// The one application object of Pelloran.exe. Kept apart from the class so the tests link the class with
// an application object of their own.
#include "pelloran/pelloranapp.h"

CPelloranApp theApp;
