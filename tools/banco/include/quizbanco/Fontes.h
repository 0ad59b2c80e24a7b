// SPDX-License-Identifier: MIT
// Whether the machine has fonts for the scripts a bank's texts are written
// in: without one the window shows empty boxes where the letters should be.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "quizbanco/Banco.h"
#include "quizbanco/Perfil.h"

namespace quizbanco {

// A script that not every machine has a font for.
struct Escrita {
  const char* Nome;          // in Portuguese, as in "o texto está em grego"
  const char* PacoteDebian;  // the Debian package of fonts that has it
  int ConjuntoWindows;       // the character set a Windows font declares for it
};

// The script of the character, or null for one that every font of the
// system's sans has (Latin) or that is no letter.
const Escrita* EscritaDe(char32_t Caractere);

// True when a font installed on this machine has every one of the
// characters (fontconfig; on Windows, a font of the script's character set).
bool HaFonteInstalada(const Escrita& E, const std::u32string& Caracteres);

// One warning for each script of the bank's texts that no installed font
// has, at the first text written in it. HaFonte answers for a script and the
// characters of it that the bank uses. Throws nothing.
std::vector<Problema> AvisosDeFontes(
    const Perfil& P, const Tabelas& T,
    const std::function<bool(const Escrita&, const std::u32string&)>& HaFonte =
        HaFonteInstalada);

}  // namespace quizbanco
