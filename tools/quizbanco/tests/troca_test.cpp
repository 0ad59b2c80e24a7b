// SPDX-License-Identifier: MIT
// Replacing a bank with importar --substituir, interrupted at every step (by
// the test seam and by a real SIGKILL): the program's table component opens
// a whole pair meanwhile, and the tool's next command puts one pair in place
// and leaves nothing else. Also: the tables' own names in their headers, a
// full disk said in Portuguese, and exportar keeping permissions and links.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "Rodar.h"
#include "paradox/Reader.h"
#include "quizbanco/Arquivos.h"
#include "quizbanco/Planilha.h"
#include "testsupport/SmallDisk.h"
#include "vcl/DBTables.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quizbanco::teste {
namespace {

namespace fs = std::filesystem;

struct Parar {};  // thrown after a step: the replacement ends there, as if killed

// The sample bank with every text marked as the old or the new one.
std::vector<Questao> Banco(const std::string& Marca) {
  std::vector<Questao> b = BancoCorreto(Orlisk());
  for (Questao& q : b) {
    q.Pergunta = Marca + " " + q.Pergunta;
    for (std::string& a : q.Alternativas) a = Marca + " " + a;
  }
  return b;
}

// The texts of one column as the program reads them, through TTable.
std::vector<std::string> ColunaDoPrograma(const std::string& Tabela, const std::string& Coluna) {
  vcl::TTable t(nullptr);
  t.SetTableName(Tabela);
  auto* campo = new vcl::TStringField(&t);
  vcl::TPropertyValue tamanho;
  tamanho.Integer = 255;
  campo->ReadProperty("Size", tamanho);
  campo->SetFieldName(Coluna);
  campo->SetDataSet(&t);
  t.SetActive(true);
  std::vector<std::string> textos;
  for (t.First(); !t.Eof(); t.Next()) textos.push_back(campo->AsString());
  return textos;
}

// Which bank the program sees in the folder: "velho", "novo", or "misto"
// when its two tables come from different banks.
std::string OQueOProgramaVe(const Pasta& P) {
  auto marca = [](const std::vector<std::string>& Textos) {
    std::string m;
    for (const std::string& t : Textos) {
      const std::string esta = t.substr(0, t.find(' '));
      if (m.empty()) m = esta;
      if (esta != m) return std::string("misto");
    }
    return m;
  };
  const std::string perguntas = marca(ColunaDoPrograma(P / "Orlisk1.DB", "Pergunta"));
  const std::string alternativas = marca(ColunaDoPrograma(P / "Orlisk2.db", "Descricao"));
  return perguntas == alternativas ? perguntas : "misto";
}

void BancoVelho(const Pasta& P) {
  OpcoesGravacao o;
  GravarTabelas(Orlisk(), ParaTabelas(Orlisk(), Banco("velho")), P.Caminho().string(), o);
}

// The next command of the tool finds one pair and nothing else.
void ConferirDepois(const Pasta& P, const std::string& Esperado, bool Recuperou) {
  Resultado r = Rodar({"conferir", "--perfil", "orlisk", P.Caminho().string()});
  EXPECT_EQ(r.Status, 0) << r.Erros << r.Saida;
  EXPECT_TRUE(r.Saida.starts_with("Banco correto: 20 questões")) << r.Saida;
  EXPECT_EQ(!r.Erros.empty(), Recuperou) << r.Erros;
  EXPECT_EQ(OQueOProgramaVe(P), Esperado);
  std::vector<std::string> nomes = P.Names();
  std::erase(nomes, "novo.tsv");
  EXPECT_EQ(nomes, (std::vector<std::string>{"Orlisk1.DB", "Orlisk2.db"}));
}

// Steps: 1-2 the new tables written, 3 the marker, 4-5 the old ones moved
// aside, 6-7 the new ones in place, 8-9 the old ones removed, 10 the marker
// removed.
class TrocaInterrompida : public ::testing::TestWithParam<int> {};

TEST_P(TrocaInterrompida, OProgramaVeUmParInteiroEOProximoComandoTerminaATroca) {
  const int passo = GetParam();
  Pasta pasta;
  BancoVelho(pasta);
  OpcoesGravacao o;
  o.Substituir = true;
  o.AposPasso = [&](int Passo) {
    if (Passo == passo) throw Parar{};
  };
  EXPECT_THROW(GravarTabelas(Orlisk(), ParaTabelas(Orlisk(), Banco("novo")),
                             pasta.Caminho().string(), o),
               Parar);
  const std::string esperado = passo >= 3 ? "novo" : "velho";
  EXPECT_EQ(OQueOProgramaVe(pasta), esperado);
  ConferirDepois(pasta, esperado, passo < 10);
}

INSTANTIATE_TEST_SUITE_P(Passos, TrocaInterrompida, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& I) {
                           return "Passo" + std::to_string(I.param);
                         });

#ifndef _WIN32
// quizbanco importar --substituir of the "novo" bank into P, stopped by the
// tool itself after the step, in the middle of its replacement (and holding
// the folder's lock). A process still there when the object goes is killed.
class ImportarParado {
 public:
  ImportarParado(const Pasta& P, int Passo) {
    const std::string entrada = P / "novo.tsv";
    GravarArquivo(entrada, EscreverTsv(Orlisk(), Banco("novo")));
    const std::string pasta = P.Caminho().string();
    filho_ = ::fork();
    if (filho_ == 0) {
      ::setenv("QUIZBANCO_PAUSA_NA_TROCA", std::to_string(Passo).c_str(), 1);
      ::execl(QUIZBANCO_EXE, QUIZBANCO_EXE, "importar", "--perfil", "orlisk", "--substituir",
              entrada.c_str(), pasta.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Returns when the tool stops itself at the step, or when it ends otherwise.
    if (filho_ > 0 && ::waitpid(filho_, &estado_, WUNTRACED) == filho_ && WIFSTOPPED(estado_))
      parado_ = true;
  }
  ~ImportarParado() {
    if (filho_ <= 0 || terminou_) return;
    ::kill(filho_, SIGKILL);
    ::waitpid(filho_, &estado_, 0);
  }
  ImportarParado(const ImportarParado&) = delete;
  ImportarParado& operator=(const ImportarParado&) = delete;

  // Whether it stopped at the step; the wait status otherwise.
  bool Parado() const { return parado_; }
  int Estado() const { return estado_; }

  // Ends it with a signal and returns its wait status.
  int Sinal(int S) {
    ::kill(filho_, S);
    if (S == SIGKILL || S == SIGCONT) {
      while (::waitpid(filho_, &estado_, 0) < 0 && errno == EINTR) {
      }
      terminou_ = true;
    }
    return estado_;
  }

 private:
  pid_t filho_ = -1;
  int estado_ = 0;
  bool parado_ = false;
  bool terminou_ = false;
};

// Runs quizbanco importar --substituir, stopped after the step by the tool
// itself, and kills it there with SIGKILL.
void MatarNoPasso(const Pasta& P, int Passo) {
  ImportarParado importar(P, Passo);
  ASSERT_TRUE(importar.Parado()) << "quizbanco did not stop at step " << Passo << "; wait status "
                                 << importar.Estado();
  const int estado = importar.Sinal(SIGKILL);
  ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);
}
#endif

class TrocaMorta : public ::testing::TestWithParam<int> {};

TEST_P(TrocaMorta, PorSigkillOProximoComandoTerminaOuDesfazATroca) {
#ifdef _WIN32
  GTEST_SKIP() << "SIGKILL is POSIX";
#else
  const int passo = GetParam();
  Pasta pasta;
  BancoVelho(pasta);
  MatarNoPasso(pasta, passo);
  const std::string esperado = passo >= 3 ? "novo" : "velho";
  EXPECT_EQ(OQueOProgramaVe(pasta), esperado);
  ConferirDepois(pasta, esperado, true);
  // And importar goes on working in that folder.
  Resultado r = Rodar({"importar", "--perfil", "orlisk", "--substituir", pasta / "novo.tsv",
                       pasta.Caminho().string()});
  EXPECT_EQ(r.Status, 0) << r.Erros;
  EXPECT_EQ(r.Erros, "");
  EXPECT_EQ(OQueOProgramaVe(pasta), "novo");
#endif
}

INSTANTIATE_TEST_SUITE_P(Passos, TrocaMorta, ::testing::Values(1, 3, 5, 7, 9),
                         [](const ::testing::TestParamInfo<int>& I) {
                           return "Passo" + std::to_string(I.param);
                         });

// A command of the tool run on a folder whose replacement is under way.
struct ComandoDuranteATroca {
  const char* Nome;
  int Passo;  // where the replacement under way stopped
  std::vector<std::string> (*Argumentos)(const Pasta& P);
};

void PrintTo(const ComandoDuranteATroca& C, std::ostream* Os) { *Os << C.Nome; }

class TrocaEmAndamento : public ::testing::TestWithParam<ComandoDuranteATroca> {};

// The paused writer holds the folder's lock: the other command waits a few
// seconds, says that another program is changing the bank, and leaves every
// file as it was; a recovery of its own would have finished or undone the
// replacement under the writer. Let go on, the writer puts its bank in place.
TEST_P(TrocaEmAndamento, ORecusaSemTocarNaPastaEOPrimeiroTermina) {
#ifdef _WIN32
  GTEST_SKIP() << "SIGSTOP is POSIX";
#else
  const ComandoDuranteATroca& c = GetParam();
  Pasta pasta;
  BancoVelho(pasta);
  GravarArquivo(pasta / "outro.tsv", EscreverTsv(Orlisk(), Banco("outro")));
  ImportarParado primeiro(pasta, c.Passo);
  ASSERT_TRUE(primeiro.Parado()) << "quizbanco did not stop at step " << c.Passo << "; wait status "
                                 << primeiro.Estado();
  auto conteudo = [&] {
    std::vector<std::pair<std::string, std::string> > tudo;
    for (const std::string& nome : pasta.Names()) tudo.emplace_back(nome, LerArquivo(pasta / nome));
    return tudo;
  };
  const auto antes = conteudo();

  Resultado r = Rodar(c.Argumentos(pasta));
  EXPECT_EQ(r.Status, 2) << r.Saida;
  EXPECT_EQ(r.Erros, "Outro programa está alterando o banco da pasta " + pasta.Caminho().string() +
                         " (o editor de questões ou outro comando quizbanco); espere que ele "
                         "termine e tente de novo. Nenhuma tabela foi trocada.\n");
  EXPECT_EQ(conteudo(), antes);

  const int estado = primeiro.Sinal(SIGCONT);
  ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "wait status " << estado;
  EXPECT_EQ(OQueOProgramaVe(pasta), "novo");
  fs::remove(pasta.Caminho() / "outro.tsv");
  ConferirDepois(pasta, "novo", false);
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, TrocaEmAndamento,
    ::testing::Values(ComandoDuranteATroca{"ConferirComOMarcadorGravado", 3,
                                           [](const Pasta& P) {
                                             return std::vector<std::string>{"conferir", "--perfil",
                                                                             "orlisk",
                                                                             P.Caminho().string()};
                                           }},
                      ComandoDuranteATroca{"ImportarComUmaTabelaNovaNoLugar", 6,
                                           [](const Pasta& P) {
                                             return std::vector<std::string>{
                                                 "importar",      "--perfil",
                                                 "orlisk",        "--substituir",
                                                 P / "outro.tsv", P.Caminho().string()};
                                           }},
                      ComandoDuranteATroca{"ExportarComUmaTabelaVelhaApagada", 8,
                                           [](const Pasta& P) {
                                             return std::vector<std::string>{
                                                 "exportar", "--perfil", "orlisk",
                                                 P.Caminho().string(), P / "saida.tsv"};
                                           }}),
    [](const ::testing::TestParamInfo<ComandoDuranteATroca>& I) {
      return std::string(I.param.Nome);
    });

// The header's table name is the table's own, never the temporary one.
TEST(TrocaTest, OCabecalhoTrazONomeDaPropriaTabela) {
  Pasta pasta;
  BancoVelho(pasta);
  for (const char* nome : {"Orlisk1.DB", "Orlisk2.db"}) {
    const std::string bytes = LerArquivo(pasta / nome);
    EXPECT_NE(bytes.find(std::string(nome) + '\0'), std::string::npos) << nome;
    EXPECT_EQ(bytes.find(".novo"), std::string::npos) << nome;
  }
}

TEST(TrocaTest, DiscoCheioDizAPastaEACausaEDeixaOBancoComoEstava) {
  Pasta pasta;
  const fs::path disco = pasta.Caminho() / "disco";
  fs::create_directory(disco);
  testsupport::SmallDisk pequeno(disco, 96);
  if (!pequeno.Mounted()) GTEST_SKIP() << "no small disk can be mounted here";
  OpcoesGravacao o;
  GravarTabelas(Orlisk(), ParaTabelas(Orlisk(), Banco("velho")), disco.string(), o);
  const std::string perguntas = LerArquivo((disco / "Orlisk1.DB").string());
  const std::string alternativas = LerArquivo((disco / "Orlisk2.db").string());
  GravarArquivo(pasta / "novo.tsv", EscreverTsv(Orlisk(), Banco("novo")));
  GravarArquivo((disco / "saida.tsv").string(), "antiga");
  pequeno.Fill();

  Resultado r = Rodar(
      {"importar", "--perfil", "orlisk", "--substituir", pasta / "novo.tsv", disco.string()});
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Erros, "Não foi possível gravar o banco na pasta " + disco.string() +
                         ": o disco está cheio; nenhuma tabela foi trocada\n");
  r = Rodar({"exportar", "--perfil", "orlisk", disco.string(), (disco / "saida.tsv").string()});
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Erros, (disco / "saida.tsv").string() +
                         ": não foi possível gravar o arquivo: o disco está cheio.\n");

  EXPECT_EQ(LerArquivo((disco / "Orlisk1.DB").string()), perguntas);
  EXPECT_EQ(LerArquivo((disco / "Orlisk2.db").string()), alternativas);
  EXPECT_EQ(LerArquivo((disco / "saida.tsv").string()), "antiga");
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(disco)) nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  EXPECT_EQ(nomes, (std::vector<std::string>{"Orlisk1.DB", "Orlisk2.db", "enche", "saida.tsv"}));
}

TEST(TrocaTest, UmaPastaQueNaoPodeSerCriadaDizPorQue) {
  Pasta pasta;
  GravarArquivo(pasta / "novo.tsv", EscreverTsv(Orlisk(), Banco("novo")));
  GravarArquivo(pasta / "arquivo", "");
  const std::string destino = (pasta.Caminho() / "arquivo" / "banco").string();
  Resultado r = Rodar({"importar", "--perfil", "orlisk", pasta / "novo.tsv", destino});
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Erros, "Não foi possível criar a pasta " + destino +
                         ": um arquivo ocupa o nome de uma das pastas do caminho\n");
}

TEST(TrocaTest, ExportarMantemAsPermissoesESegueOLink) {
#ifdef _WIN32
  GTEST_SKIP() << "permission bits and links are POSIX here";
#else
  Pasta pasta;
  BancoVelho(pasta);
  GravarArquivo(pasta / "gabarito.tsv", "antigo");
  ::chmod((pasta / "gabarito.tsv").c_str(), 0600);
  fs::create_symlink("gabarito.tsv", pasta.Caminho() / "atalho.tsv");

  Resultado r =
      Rodar({"exportar", "--perfil", "orlisk", pasta.Caminho().string(), pasta / "atalho.tsv"});
  EXPECT_EQ(r.Status, 0) << r.Erros;
  EXPECT_TRUE(fs::is_symlink(pasta.Caminho() / "atalho.tsv"));
  EXPECT_EQ(LerArquivo(pasta / "gabarito.tsv"), EscreverTsv(Orlisk(), Banco("velho")));
  struct stat s {};
  ASSERT_EQ(::stat((pasta / "gabarito.tsv").c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 07777, 0600u);
  EXPECT_EQ(pasta.Names(), (std::vector<std::string>{"Orlisk1.DB", "Orlisk2.db", "atalho.tsv",
                                                     "gabarito.tsv"}));
#endif
}

}  // namespace
}  // namespace quizbanco::teste
