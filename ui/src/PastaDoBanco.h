// SPDX-License-Identifier: MIT
// Where an installed program finds its bank when it is started in its own
// folder (a double-click on the .exe in the installation folder).
#pragma once

namespace principal {

// On Windows: when neither table of the program is in the current folder
// and the current folder is the program's own folder, changes to the bank
// folder the installer recorded for this program (the value "Banco <Nome>"
// of the installation's entry, HKCU or HKLM, whose InstallLocation is this
// folder). Any other start, and every other system, is left as it is.
void EntrarNaPastaDoBancoInstalado();

}  // namespace principal
