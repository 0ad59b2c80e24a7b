// SPDX-License-Identifier: MIT
// libFuzzer target: the reader of every bank format takes any bytes without
// crashing, and what one accepts every writer writes and its reader reads
// back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "quizbanco/Formatos.h"
#include "quizbanco/Perfil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string texto(reinterpret_cast<const char*>(Data), Size);
  const quizbanco::Perfil& p = *quizbanco::AchaPerfil("kestrova");
  for (const quizbanco::Formato& lido : quizbanco::Formatos()) {
    quizbanco::LeituraTexto l = lido.Ler(p, "f", texto);
    if (l.Questoes.empty()) continue;
    for (const quizbanco::Formato& escrito : quizbanco::Formatos()) {
      if (!escrito.Escrever) continue;
      quizbanco::EscritaTexto e = escrito.Escrever(p, l.Questoes);
      if (e.Erros.empty()) escrito.Ler(p, "f", e.Texto);
    }
  }
  return 0;
}
