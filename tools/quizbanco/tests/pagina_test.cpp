// SPDX-License-Identifier: MIT
// conferir warns when a table's header names a code page that does not read
// its texts as Portuguese, and names the one that does.
#include <gtest/gtest.h>

#include <string>

#include "Rodar.h"
#include "paradox/CodePage.h"

namespace quizbanco::teste {
namespace {

// Orlisk's sound bank written in code page 1252, its headers then made to
// name Declarada, as a bank copied from another program may be.
void BancoDeclarado(const Pasta& P, int Declarada, const std::string& Pergunta1) {
  std::vector<Questao> b = BancoCorreto(Orlisk());
  b[0].Pergunta = Pergunta1;
  Tabelas t = ParaTabelas(Orlisk(), b);
  for (const auto& [nome, crua] :
       {std::pair{P / "Orlisk1.DB", CruaPerguntas(Orlisk(), t)},
        std::pair{P / "Orlisk2.db", CruaAlternativas(t)}}) {
    Gravar(nome, crua);
    std::string bytes = LerArquivo(nome);
    bytes[0x6A] = static_cast<char>(Declarada & 0xFF);
    bytes[0x6B] = static_cast<char>(Declarada >> 8);
    GravarArquivo(nome, bytes);
  }
}

class PaginaErrada : public ::testing::TestWithParam<int> {};

TEST_P(PaginaErrada, ConferirAvisaEDizQualPaginaLeOBanco) {
  if (!paradox::IsSupportedCodePage(GetParam())) GTEST_SKIP() << "no converter for this code page";
  Pasta pasta;
  BancoDeclarado(pasta, GetParam(), "Qual palavra é acentuada?");
  Resultado r = Rodar({"conferir", "--perfil", "orlisk", pasta.Caminho().string()});
  EXPECT_EQ(r.Status, 0) << r.Erros;
  const std::string aviso = "aviso: Orlisk1.DB, linha 1, coluna Pergunta: o cabeçalho diz que os "
                            "textos estão na página de código " +
                            std::to_string(GetParam()) + ", mas lidos nela ";
  EXPECT_NE(r.Saida.find(aviso), std::string::npos) << r.Saida;
  EXPECT_NE(r.Saida.find("; na página de código 1252 todos se leem como português (aqui, \"Qual "
                         "palavra é acentuada?\"): é provavelmente a página em que o banco foi "
                         "escrito\n"),
            std::string::npos)
      << r.Saida;
  // The alternatives are ASCII, which every one of these code pages reads alike.
  EXPECT_EQ(r.Saida.find("aviso: Orlisk2.db, "), std::string::npos) << r.Saida;
}

INSTANTIATE_TEST_SUITE_P(Paginas, PaginaErrada, ::testing::Values(936, 932, 437, 850, 866, 1251),
                         [](const ::testing::TestParamInfo<int>& I) {
                           return "CP" + std::to_string(I.param);
                         });

TEST(PaginaTest, OAvisoInteiroNomeiaUmExemploEAContagem) {
  Pasta pasta;
  BancoDeclarado(pasta, 850, "Qual palavra é acentuada?");
  Resultado r = Rodar({"conferir", "--perfil", "orlisk", pasta.Caminho().string()});
  // One "é" (Ú in 850) and the "ã" of the twenty suggestions (Ò).
  EXPECT_NE(r.Saida.find(
                "aviso: Orlisk1.DB, linha 1, coluna Pergunta: o cabeçalho diz que os textos estão "
                "na página de código 850, mas lidos nela 21 caracteres não são de um texto em "
                "português (aqui, \"Ú\": \"Qual palavra Ú acentuada?\"); na página de código 1252 "
                "todos se leem como português (aqui, \"Qual palavra é acentuada?\"): é "
                "provavelmente a página em que o banco foi escrito\n"),
            std::string::npos)
      << r.Saida;
}

// Letters of other languages that the declared code page defines are no
// reason to warn, nor capitals where Portuguese writes them.
TEST(PaginaTest, UmBancoCertoNaoTemAviso) {
  for (const char* pergunta :
       {"Qual palavra é acentuada?", "Crème brûlée é francês?", "É verdade? É.", "ÁGUA ou Água?"}) {
    SCOPED_TRACE(pergunta);
    Pasta pasta;
    BancoDeclarado(pasta, 1252, pergunta);
    Resultado r = Rodar({"conferir", "--perfil", "orlisk", pasta.Caminho().string()});
    EXPECT_EQ(r.Status, 0) << r.Erros;
    EXPECT_EQ(r.Saida.find("página de código"), std::string::npos) << r.Saida;
  }
}

}  // namespace
}  // namespace quizbanco::teste
