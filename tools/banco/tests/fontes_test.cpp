// SPDX-License-Identifier: MIT
// The warning for scripts no installed font has: one per script, at the
// first text written in it, asked with the characters the bank uses; and
// the question to fontconfig itself.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Auxiliares.h"
#include "quizbanco/Fontes.h"

namespace quizbanco {
namespace {

using teste::BancoCorreto;
using teste::Kestrova;

TEST(FontesTest, EachCharacterBelongsToItsScript) {
  const std::vector<std::pair<char32_t, const char*>> casos = {
      {U'A', nullptr},       {U'ç', nullptr},        {U'Ł', nullptr},       {U'“', nullptr},
      {U'α', "grego"},       {U'ώ', "grego"},        {U'ἀ', "grego"},       {U'Ж', "cirílico"},
      {U'ש', "hebraico"},    {U'س', "árabe"},        {U'ﻻ', "árabe"},       {U'น', "tailandês"},
      {U'\u0E49', "tailandês"}, {U'あ', "japonês"}, {U'カ', "japonês"},    {U'한', "coreano"},
      {U'漢', "chinês"},     {U'\U0010FFFD', nullptr}};
  for (const auto& [c, nome] : casos) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    const Escrita* e = EscritaDe(c);
    if (nome == nullptr) {
      EXPECT_EQ(e, nullptr);
    } else {
      ASSERT_NE(e, nullptr);
      EXPECT_STREQ(e->Nome, nome);
    }
  }
}

// A bank in four scripts on a machine with fonts for Greek and Cyrillic
// only: one warning for Thai and one for Korean, at their first texts, and
// each script asked once with every character of it the bank uses.
TEST(FontesTest, OneWarningPerScriptWithoutAFont) {
  const Perfil& p = Kestrova();
  Tabelas t = ParaTabelas(p, BancoCorreto(p));
  t.Perguntas[1].Pergunta = "Ερώτηση: นี้?";
  t.Perguntas[3].Sugestao = "Вопрос";
  t.Perguntas[4].Pergunta = "ที่ 한국";
  t.Alternativas[2].Descricao = "αβ";
  std::map<std::string, std::u32string> perguntas;
  auto ha = [&](const Escrita& E, const std::u32string& Caracteres) {
    EXPECT_EQ(perguntas.count(E.Nome), 0u) << E.Nome << " asked twice";
    perguntas[E.Nome] = Caracteres;
    return std::string(E.Nome) == "grego" || std::string(E.Nome) == "cirílico";
  };
  const std::vector<Problema> avisos = AvisosDeFontes(p, t, ha);
  ASSERT_EQ(avisos.size(), 2u);
  EXPECT_EQ(avisos[0].Descricao(),
            "Kestrova1.db, linha 2, coluna Pergunta: o texto está em tailandês, e nenhuma fonte "
            "instalada tem essas letras: a janela mostraria caixas vazias no lugar delas (no "
            "Debian, instale fonts-thai-tlwg)");
  EXPECT_EQ(avisos[1].Descricao(),
            "Kestrova1.db, linha 5, coluna Pergunta: o texto está em coreano, e nenhuma fonte "
            "instalada tem essas letras: a janela mostraria caixas vazias no lugar delas (no "
            "Debian, instale fonts-noto-cjk)");
  EXPECT_EQ(perguntas["grego"], U"Ερώτησαβ");  // each character once
  EXPECT_EQ(perguntas["tailandês"], U"นี้ท่");
  EXPECT_EQ(perguntas["cirílico"], U"Вопрс");
  EXPECT_EQ(perguntas["coreano"], U"한국");
}

TEST(FontesTest, LatinBankAsksNothing) {
  const Perfil& p = Kestrova();
  const Tabelas t = ParaTabelas(p, BancoCorreto(p));
  int perguntas = 0;
  EXPECT_TRUE(AvisosDeFontes(p, t, [&](const Escrita&, const std::u32string&) {
                ++perguntas;
                return false;
              }).empty());
  EXPECT_EQ(perguntas, 0);
}

#ifndef _WIN32
// fontconfig itself: the test machine has DejaVu (Greek, Cyrillic) and no
// font has a private-use character of plane 16.
TEST(FontesTest, FontconfigKnowsWhatIsInstalled) {
  const Escrita& grego = *EscritaDe(U'α');
  EXPECT_TRUE(HaFonteInstalada(grego, U"αβγ"));
  EXPECT_FALSE(HaFonteInstalada(grego, U"α\U0010FFFD"));
}
#endif

}  // namespace
}  // namespace quizbanco
