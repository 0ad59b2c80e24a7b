// SPDX-License-Identifier: MIT
// A question file read and written through its format, as the command and
// the editor both do: the same words for a file that cannot be read or
// written, and nothing written when the format cannot hold a text.
#include <gtest/gtest.h>

#include <filesystem>

#include "Rodar.h"
#include "quizbanco/Arquivos.h"
#include "quizbanco/Conversao.h"
#include "quizbanco/Formatos.h"
#include "quizbanco/Gift.h"
#include "testsupport/Throws.h"

namespace quizbanco::teste {
namespace {

namespace fs = std::filesystem;

// Without --formato the extension chooses the reader, as the command does.
TEST(QuestionFileTest, ReadsInTheFormatOfItsExtension) {
  Pasta pasta;
  const std::vector<Questao> banco = BancoCorreto(Orlisk());
  for (const Formato& f : Formatos()) {
    if (!f.Escrever) continue;
    SCOPED_TRACE(f.Nome);
    const std::string arquivo = pasta / (std::string("banco") + f.Extensoes.front());
    GravarArquivo(arquivo, f.Escrever(Orlisk(), banco).Texto);
    LeituraTexto l = LerArquivoDeQuestoes(Orlisk(), arquivo);
    EXPECT_TRUE(l.Erros.empty()) << Descricoes(l.Erros);
    ASSERT_EQ(l.Questoes.size(), banco.size());
    EXPECT_EQ(l.Questoes.back().Pergunta, banco.back().Pergunta);
  }
}

// The refusal is the command's own sentence, word for word.
TEST(QuestionFileTest, AFileThatCannotBeReadIsToldAsTheCommandTellsIt) {
  Pasta pasta;
  fs::create_directory(pasta / "pasta.gift");
  for (const std::string& arquivo : {pasta / "falta.gift", pasta / "pasta.gift"}) {
    SCOPED_TRACE(arquivo);
    Resultado r = Rodar({"importar", "--perfil", "orlisk", arquivo, pasta / "banco"});
    ASSERT_EQ(r.Status, 2);
    ASSERT_TRUE(r.Erros.starts_with(arquivo + ": não foi possível ler o arquivo: ")) << r.Erros;
    EXPECT_THROW_MESSAGE(LerArquivoDeQuestoes(Orlisk(), arquivo), ErroArquivo,
                         r.Erros.substr(0, r.Erros.size() - 1));
  }
}

TEST(QuestionFileTest, AFileThatCannotBeWrittenIsToldAndNothingIsLeft) {
  Pasta pasta;
  const std::string arquivo = pasta / "falta/banco.gift";
  EXPECT_THROW_MESSAGE(GravarArquivoDeQuestoes(Orlisk(), *AchaFormato("gift"),
                                               BancoCorreto(Orlisk()), arquivo),
                       ErroArquivo,
                       arquivo + ": não foi possível gravar o arquivo: a pasta não existe.");
  EXPECT_FALSE(fs::exists(pasta / "falta"));
}

// A text the format cannot hold as it is stops the writing before any byte.
TEST(QuestionFileTest, ATextTheFormatCannotHoldWritesNothing) {
  Pasta pasta;
  std::vector<Questao> banco = BancoCorreto(Orlisk());
  banco[3].Pergunta = "linha\r\ncom CR";
  const std::string arquivo = pasta / "banco.gift";
  GravarArquivo(arquivo, "antigo");
  EscritaTexto e = GravarArquivoDeQuestoes(Orlisk(), *AchaFormato("gift"), banco, arquivo);
  EXPECT_EQ(Descricoes(e.Erros),
            "questão 4, coluna Pergunta: o texto tem um retorno de carro (CR), que o GIFT não "
            "guarda\n");
  EXPECT_EQ(LerArquivo(arquivo), "antigo");
}

}  // namespace
}  // namespace quizbanco::teste
