// SPDX-License-Identifier: MIT
// Finding the quiz program a bank is for, installed beside the editor.
#pragma once

#include <QString>
#include <QStringList>

#include "quizbanco/Perfil.h"

namespace editor {

// The file name of the profile's program: "kestrova" ("kestrova.exe" on
// Windows).
QString NomeDoPrograma(const quizbanco::Perfil& P);

// The absolute path of the profile's program in the first of Pastas that
// holds it as an executable file, in the platform's separators; empty when
// none does.
QString AcharPrograma(const quizbanco::Perfil& P, const QStringList& Pastas);

}  // namespace editor
