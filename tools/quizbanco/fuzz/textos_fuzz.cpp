// SPDX-License-Identifier: MIT
// libFuzzer target: the readers of the bank's text forms take any bytes
// without crashing, and what they accept the writers write and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "quizbanco/Aiken.h"
#include "quizbanco/Gift.h"
#include "quizbanco/MoodleXml.h"
#include "quizbanco/Perfil.h"
#include "quizbanco/Tsv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string texto(reinterpret_cast<const char*>(Data), Size);
  const quizbanco::Perfil& p = *quizbanco::AchaPerfil("kestrova");
  for (auto* ler : {&quizbanco::LerTsv, &quizbanco::LerGift, &quizbanco::LerAiken,
                    &quizbanco::LerMoodleXml}) {
    quizbanco::LeituraTexto l = ler(p, "f", texto);
    if (l.Questoes.empty()) continue;
    quizbanco::EscreverGift(p, l.Questoes);
    quizbanco::EscreverMoodleXml(p, l.Questoes);
    quizbanco::EscreverAiken(p, l.Questoes);
    quizbanco::LerTsv(p, "f", quizbanco::EscreverTsv(p, l.Questoes));
  }
  return 0;
}
