// SPDX-License-Identifier: MIT
// Argument parsing and the three subcommands of quizbanco.
#include "quizbanco/Comando.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <limits>
#include <new>
#include <optional>
#include <sstream>

#include "paradox/Error.h"
#include "paradox/Replace.h"
#include "paradox/System.h"
#include "quizbanco/Arquivos.h"
#include "quizbanco/Banco.h"
#include "quizbanco/Conversao.h"
#include "quizbanco/Fontes.h"
#include "quizbanco/Formatos.h"
#include "quizbanco/Importacao.h"
#include "quizbanco/Janela.h"
#include "quizbanco/Perfil.h"
#include "quizbanco/Planilha.h"
#include "quizbanco/TextoComum.h"
#include "vcl/DBTables.h"

namespace quizbanco {
namespace {

namespace fs = std::filesystem;

// Parses the command line of quizbanco, runs conferir, exportar or importar, and turns each
// outcome into text on two streams plus an exit status. Executar is the entry point: it answers
// help requests, lets Analisar build an Argumentos, and passes that to Conferir, Exportar or
// Importar. Those settle an interrupted table replacement before they read the bank, except when
// conferir gets an input file, which ConferirEntrada handles without a bank folder. Problems found
// in the data return kProblemas from the subcommand, while usage errors travel as exceptions to
// the catch list in Executar and end as kIlegivel.
const char kAjuda[] =
    "Uso: quizbanco COMANDO --perfil PERFIL [opções] ...\n"
    "\n"
    "Confere, exporta e importa os bancos de questões dos programas (perfis: %PERFIS%).\n"
    "\n"
    "  quizbanco conferir --perfil PERFIL (PASTA | ARQUIVO1 ARQUIVO2)\n"
    "      Confere as duas tabelas do banco e lista cada problema que faria o\n"
    "      questionário mostrar algo errado, com a tabela, a linha e a coluna.\n"
    "      Saída 0: banco correto; 1: há problemas; 2: o banco não pode ser lido.\n"
    "      Avisa também, sem mudar a saída, dos textos que não cabem no seu lugar\n"
    "      na janela (medidos com a letra MS Sans Serif 8 a 96 DPI), dos\n"
    "      caracteres que a janela não mostraria como estão e de uma página de\n"
    "      código no cabeçalho que não lê os textos como português.\n"
    "\n"
    "  quizbanco conferir --perfil PERFIL [--formato FORMATO] [--escolher LISTA]\n"
    "                    [--numeros LISTA] ENTRADA\n"
    "      Lê o arquivo ENTRADA como importar o leria, sem gravar nada: lista o\n"
    "      que ficaria de fora, os problemas e as questões que servem, cada uma\n"
    "      com o número que --escolher usa. Saída 0: importar o aceitaria assim.\n"
    "\n"
    "  quizbanco exportar --perfil PERFIL [--formato FORMATO]\n"
    "                    (PASTA | ARQUIVO1 ARQUIVO2) SAIDA\n"
    "      Grava o banco em SAIDA (\"-\" para a saída padrão) num dos FORMATOS\n"
    "      abaixo. Confere o que gravou lendo-o de volta: um texto que o formato\n"
    "      não guarda exatamente cancela a exportação, e o que o formato não tem\n"
    "      onde guardar (as sugestões, no Aiken) é listado.\n"
    "\n"
    "  quizbanco importar --perfil PERFIL [--formato FORMATO] [--versao 4|7]\n"
    "                    [--substituir] [--escolher LISTA] [--numeros LISTA]\n"
    "                    [--completar] ENTRADA PASTA\n"
    "      Cria em PASTA as duas tabelas Paradox do perfil a partir de ENTRADA.\n"
    "      Recusa, cada um com o número da linha, todos os problemas do arquivo,\n"
    "      o que conferir recusaria e os caracteres que a página de código 1252\n"
    "      não representa, e lista o que ficou de fora (questões de um tipo que o\n"
    "      banco não guarda, comentários de resposta, nomes de questão, formatação\n"
    "      HTML). Só troca tabelas existentes com --substituir, as duas juntas ou\n"
    "      nenhuma, depois de gravar as novas por inteiro; uma troca interrompida\n"
    "      (o programa morto, a luz cortada) é terminada ou desfeita pelo próximo\n"
    "      comando nessa pasta. --versao: formato Paradox 4.x ou 7.x (7 se faltar).\n"
    "\n"
    "  O tamanho do banco: ele tem de ter todas as questões que os programas\n"
    "  sorteiam, numeradas %TAMANHOS%.\n"
    "  Quando o arquivo traz mais ou menos questões que isso:\n"
    "      --escolher LISTA  leva só as questões da LISTA, pela sua ordem entre as\n"
    "                        que servem no arquivo (conferir ENTRADA lista o número\n"
    "                        de cada), numeradas de 1 em diante na ordem da LISTA:\n"
    "                        --escolher 1-30,45,50-58 leva 40 de um arquivo de 60.\n"
    "      --numeros LISTA   põe as questões do arquivo (ou as escolhidas) nesses\n"
    "                        números do banco, na ordem: --numeros 21-40.\n"
    "      --completar       mantém as questões do banco que está em PASTA nos\n"
    "                        números que o arquivo não preenche, e troca as tabelas\n"
    "                        (como --substituir). Com um arquivo de 19 questões,\n"
    "                          quizbanco importar --perfil kestrova --completar\n"
    "                                    --numeros 22-40 novas.gift PASTA\n"
    "                        troca as questões 22 a 40 e mantém as de 1 a 21.\n"
    "\n"
    "  Formatos (sem --formato, vale a extensão do arquivo):\n"
    "%FORMATOS%"
    "\n"
    "  --codificacao CODIFICACAO (importar e conferir ENTRADA): como ler o texto\n"
    "      de ENTRADA: utf-8, utf-16 ou windows-1252. Sem ela, uma planilha (tsv,\n"
    "      csv) é lida em UTF-16 quando começa pela marca do UTF-16 (o \"Texto\n"
    "      Unicode\" do Excel), senão em UTF-8, e em Windows-1252 (com uma nota)\n"
    "      quando não é UTF-8.\n"
    "\n"
    "  quizbanco --help\n"
    "      Mostra esta ajuda.\n"
    "\n"
    "Os nomes em inglês dos comandos, check, export e import, continuam aceitos\n"
    "como sinônimos de conferir, exportar e importar.\n";

// A mistake in how the command was typed. Executar catches this type ahead of std::exception so
// that it can add the pointer to --help; a plain runtime_error would be printed without it.
struct ErroUso : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Argumentos {
  std::string Comando;
  // Null only while Analisar runs: it throws when --perfil is absent, so the subcommands
  // dereference P without a check.
  const Perfil* P = nullptr;
  // Holds only names that AchaFormato accepted; when empty, the file name picks the format.
  std::optional<std::string> Formato;
  int Versao = 7;
  bool Substituir = false;
  std::optional<Codificacao> Codificacao_;
  Escolha Escolha_;
  std::vector<std::string> Posicionais;
};

// The subcommand a command-line word names ("conferir", "exportar",
// "importar"; the English names are kept as aliases), or "".
std::string NomeDoComando(const std::string& Palavra) {
  static const std::pair<const char*, const char*> kNomes[] = {
      {"conferir", "conferir"}, {"exportar", "exportar"}, {"importar", "importar"},
      {"check", "conferir"},    {"export", "exportar"},   {"import", "importar"}};
  for (const auto& [palavra, comando] : kNomes) {
    if (Palavra == palavra) return comando;
  }
  return "";
}

std::vector<std::string> ChavesDosPerfis() {
  std::vector<std::string> chaves;
  for (const Perfil& P : Perfis()) chaves.push_back(P.Chave);
  return chaves;
}

// Works on a copy of kAjuda and swaps each %...% mark for text built from the profile and format
// lists. The lengths 8 and 10 are those of the marks themselves, percent signs included, so a
// renamed mark needs its number changed too. A mark removed from kAjuda makes find return npos and
// replace throw std::out_of_range.
std::string Ajuda() {
  std::string s = kAjuda;
  s.replace(s.find("%PERFIS%"), 8, texto::Juntar(ChavesDosPerfis(), ", "));
  std::vector<std::string> tamanhos;
  for (const Perfil& P : Perfis())
    tamanhos.push_back("de 1 a " + std::to_string(P.MaiorQuestao) + " (" + P.Chave + ")");
  s.replace(s.find("%TAMANHOS%"), 10, texto::UmEntre(tamanhos));
  s.replace(s.find("%FORMATOS%"), 10, AjudaDosFormatos());
  return s;
}

// --formato wins over the name of Arquivo. The lookup result is dereferenced unchecked because
// Analisar stores a name only after AchaFormato has found it.
const Formato& FormatoDe(const Argumentos& A, const std::string& Arquivo) {
  return A.Formato ? *AchaFormato(*A.Formato) : FormatoDoArquivo(Arquivo);
}

// Walks the words once, with options and positionals in any order, then makes the checks that need
// the whole line. Args must not be empty, since front() is read first; Executar returns earlier in
// that case. An option whose branch also tests the command, such as --codificacao with exportar,
// falls through when the command does not match and ends as an unknown option.
Argumentos Analisar(const std::vector<std::string>& Args) {
  Argumentos a;
  a.Comando = NomeDoComando(Args.front());
  for (std::size_t i = 1; i < Args.size(); ++i) {
    const std::string& s = Args[i];
    // Takes the next word as the option's value and moves i past it, so the loop does not see it
    // again, even if it starts with a hyphen. s was bound to the option before the move and still
    // names it in the messages.
    auto valor = [&]() -> const std::string& {
      if (i + 1 >= Args.size()) throw ErroUso("falta o valor de " + s);
      return Args[++i];
    };
    if (s == "--perfil") {
      const std::string& v = valor();
      a.P = AchaPerfil(v);
      if (!a.P) {
        throw ErroUso("perfil desconhecido \"" + v + "\"; use " +
                      texto::UmEntre(ChavesDosPerfis()));
      }
    } else if (s == "--formato") {
      const std::string& v = valor();
      if (!AchaFormato(v))
        throw ErroUso("formato desconhecido \"" + v + "\"; use " + NomesDosFormatos());
      a.Formato = v;
    } else if (s == "--codificacao" && a.Comando != "exportar") {
      const std::string& v = valor();
      a.Codificacao_ = AchaCodificacao(v);
      if (!a.Codificacao_)
        throw ErroUso("codificação desconhecida \"" + v + "\"; use " + NomesDasCodificacoes());
    } else if (s == "--versao") {
      const std::string& v = valor();
      if (v != "4" && v != "7") throw ErroUso("versão \"" + v + "\" não suportada; use 4 ou 7");
      a.Versao = v == "4" ? 4 : 7;
    } else if (s == "--substituir" && a.Comando == "importar") {
      a.Substituir = true;
    } else if (s == "--completar" && a.Comando == "importar") {
      a.Escolha_.Completar = true;
    } else if ((s == "--escolher" || s == "--numeros") && a.Comando != "exportar") {
      const std::string& v = valor();
      // The result goes to Escolher or Numeros depending on the option, and a repeated option
      // replaces the earlier list instead of adding to it.
      auto lista = LerListaDeNumeros(v);
      if (!lista) {
        throw ErroUso(s + " \"" + v +
                      "\": dê números e intervalos separados por vírgulas, como 1-30,45,50-58");
      }
      (s == "--escolher" ? a.Escolha_.Escolher : a.Escolha_.Numeros) = std::move(*lista);
    } else if (s.size() > 1 && s.starts_with("-")) {
      throw ErroUso("opção desconhecida " + s);
    } else {
      // A lone "-" lands here because the branch above asks for more than one character, which is
      // how exportar can receive it as SAIDA.
      a.Posicionais.push_back(s);
    }
  }
  if (!a.P) throw ErroUso("falta --perfil (" + texto::UmEntre(ChavesDosPerfis()) + ")");
  // Done after the loop because --formato may come after --codificacao, and the format depends on
  // it. The first positional is where both commands that accept --codificacao take their ENTRADA.
  if (a.Codificacao_ && !a.Posicionais.empty()) {
    const Formato& f = FormatoDe(a, a.Posicionais[0]);
    if (!f.Codificavel) {
      throw ErroUso(std::string("o formato ") + f.Nome +
                    " diz a sua própria codificação; --codificacao não vale para ele");
    }
  }
  return a;
}

// The table paths of positional arguments [Primeiro, Primeiro + 1 or 2).
std::pair<std::string, std::string> CaminhosDasTabelas(const Argumentos& A, std::size_t Quantos) {
  // Quantos counts the positionals that name the bank, not all of them: Exportar passes n - 1 to
  // leave SAIDA out. One means a folder, where the profile gives the two paths; two means the
  // files themselves, questions first and alternatives second.
  if (Quantos == 1) {
    return {CaminhoPerguntas(*A.P, A.Posicionais[0]), CaminhoAlternativas(*A.P, A.Posicionais[0])};
  }
  return {A.Posicionais[0], A.Posicionais[1]};
}

// Every command first settles what an interrupted replacement left beside
// the bank's tables.
void Recuperar(const std::pair<std::string, std::string>& Tabelas, std::ostream& Err) {
  for (const std::string& nota : RecuperarTroca({Tabelas.first, Tabelas.second}))
    Err << nota << "\n";
}

void Listar(const std::vector<Problema>& Problemas, std::ostream& Out) {
  for (const Problema& X : Problemas) Out << X.Descricao() << "\n";
}

using texto::Plural;

std::string NomeDoFormato(const Formato& F) { return F.Titulo; }

// The input file read in its format, in the encoding --codificacao names.
LeituraTexto Ler(const Argumentos& A, const std::string& Arquivo, const std::string& Texto) {
  const Formato& f = FormatoDe(A, Arquivo);
  if (!A.Codificacao_) return f.Ler(*A.P, Arquivo, Texto);
  // Converting first means the reader gets UTF-8 whatever the file used; Analisar has already
  // refused the option for formats that are not Codificavel.
  return f.Ler(*A.P, Arquivo, ParaUtf8(Texto, *A.Codificacao_));
}

// Writes with the format's writer; a format that is only read is a usage
// error, named with the formats that write.
EscritaTexto Escrever(const Perfil& P, const Formato& F, const std::vector<Questao>& Questoes) {
  if (!F.Escrever) {
    std::vector<std::string> gravam;
    for (const Formato& G : Formatos()) {
      if (G.Escrever) gravam.push_back(G.Nome);
    }
    throw ErroUso(std::string("o formato ") + F.Nome + " só é lido; exporte com --formato " +
                  texto::UmEntre(gravam));
  }
  return F.Escrever(P, Questoes);
}

// Reads and checks a bank; the problems are the program's refusals and then
// Verificar's findings.
std::vector<Problema> LerEVerificar(const Argumentos& A, std::size_t Quantos, Tabelas& Linhas,
                                    const std::string& Pasta = "",
                                    std::vector<Problema>* Avisos = nullptr) {
  // A folder given in Pasta replaces the positionals. --completar needs this: its first positional
  // is the input file, so CaminhosDasTabelas would look for the bank in the wrong place.
  auto [perguntas, alternativas] =
      Pasta.empty() ? CaminhosDasTabelas(A, Quantos)
                    : std::pair{CaminhoPerguntas(*A.P, Pasta), CaminhoAlternativas(*A.P, Pasta)};
  Leitura l = LerTabelas(*A.P, perguntas, alternativas);
  if (Avisos) *Avisos = l.Avisos;
  std::vector<Problema> problemas = l.Recusas;
  // Verificar runs only on rows that were read without a refusal, so the result holds either
  // refusals or findings, not both.
  if (l.Recusas.empty()) problemas = Verificar(*A.P, l.Linhas);
  // Must follow Verificar, which still reads l.Linhas. The rows are handed over even when problems
  // are returned, and Conferir uses them for its warnings.
  Linhas = std::move(l.Linhas);
  return problemas;
}

int ConferirEntrada(const Argumentos& A, std::ostream& Out);

int Conferir(const Argumentos& A, std::ostream& Out, std::ostream& Err) {
  std::size_t n = A.Posicionais.size();
  if (n != 1 && n != 2) throw ErroUso("conferir recebe uma PASTA ou os dois ARQUIVOS do banco");
  std::error_code ec;
  const fs::path unico = paradox::FilePath(A.Posicionais[0]);
  std::string extensao = paradox::Utf8Of(unico.extension());
  // Lowercased so that .DB is caught too. The unsigned char parameter matters: tolower is
  // undefined for the negative values that UTF-8 bytes take where char is signed.
  std::transform(extensao.begin(), extensao.end(), extensao.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  // Tested before the branch below, which would otherwise read a lone table as a question file.
  if (n == 1 && extensao == ".db") {
    throw ErroUso(
        "conferir recebe a PASTA do banco ou as suas duas tabelas juntas, não uma tabela só");
  }
  // One existing path that is not a folder is taken as an input file, while a path that does not
  // exist goes on as a bank folder. Passing ec makes these tests answer false on an error instead
  // of throwing.
  if (n == 1 && fs::exists(unico, ec) && !fs::is_directory(unico, ec))
    return ConferirEntrada(A, Out);
  Recuperar(CaminhosDasTabelas(A, n), Err);
  Tabelas linhas;
  std::vector<Problema> avisos;
  std::vector<Problema> problemas = LerEVerificar(A, n, linhas, "", &avisos);
  Listar(problemas, Out);
  // Warnings are gathered apart from problems: they are printed and counted but do not change the
  // exit status, so a bank with warnings alone still returns kCorreto.
  for (Problema& X : AvisosDaJanela(*A.P, linhas)) avisos.push_back(std::move(X));
  for (Problema& X : AvisosDeFontes(*A.P, linhas)) avisos.push_back(std::move(X));
  for (const Problema& X : avisos) Out << "aviso: " << X.Descricao() << "\n";
  std::string sobreAvisos = avisos.empty() ? ""
                                           : " " + Plural(avisos.size(), "aviso", "avisos") +
                                                 " sobre como a janela mostra os textos.";
  if (!problemas.empty()) {
    Out << Plural(problemas.size(), "problema encontrado.", "problemas encontrados.") << sobreAvisos
        << "\n";
    return kProblemas;
  }
  Out << "Banco correto: " << Plural(linhas.Perguntas.size(), "questão", "questões") << ", "
      << Plural(linhas.Alternativas.size(), "alternativa", "alternativas") << "." << sobreAvisos
      << "\n";
  return kCorreto;
}

int Exportar(const Argumentos& A, std::ostream& Out, std::ostream& Err) {
  std::size_t n = A.Posicionais.size();
  if (n != 2 && n != 3) {
    throw ErroUso("exportar recebe uma PASTA ou os dois ARQUIVOS do banco, e o arquivo de SAIDA");
  }
  Recuperar(CaminhosDasTabelas(A, n - 1), Err);
  Tabelas linhas;
  std::vector<Problema> problemas = LerEVerificar(A, n - 1, linhas);
  if (!problemas.empty()) {
    Listar(problemas, Err);
    Err << "Exportação cancelada: o banco tem " << Plural(problemas.size(), "problema", "problemas")
        << " (veja quizbanco conferir).\n";
    return kProblemas;
  }
  const std::string& saida = A.Posicionais.back();
  std::vector<Questao> questoes = ParaQuestoes(*A.P, linhas);
  EscritaTexto escrita = Escrever(*A.P, FormatoDe(A, saida), questoes);
  // Checked before the output is opened, so a refused export leaves an existing SAIDA as it was.
  if (!escrita.Erros.empty()) {
    Listar(escrita.Erros, Err);
    Err << "Exportação cancelada: " << Plural(escrita.Erros.size(), "texto", "textos")
        << " não cabe" << (escrita.Erros.size() == 1 ? "" : "m") << " no formato "
        << NomeDoFormato(FormatoDe(A, saida)) << "; nada foi gravado.\n";
    return kProblemas;
  }
  // When the bank itself goes to Out, the notes move to Err; mixed into the text they would spoil
  // what the next program in a pipe reads.
  std::ostream& notas = saida == "-" ? Err : Out;
  for (const Nota& N : escrita.Notas) notas << "questão " << N.Linha << ": " << N.Texto << "\n";
  if (std::string r = ResumoDasNotas(escrita.Notas); !r.empty()) notas << r << "\n";
  if (saida == "-") {
    Out << escrita.Texto;
    return kCorreto;
  }
  try {
    GravarArquivoDeTexto(saida, escrita.Texto);
  } catch (const ErroArquivo& e) {
    Err << e.what() << "\n";
    return kIlegivel;
  }
  Out << saida << ": " << Plural(questoes.size(), "questão exportada.", "questões exportadas.")
      << "\n";
  return kCorreto;
}

// Reads the input and makes the import of it, or returns the exit status of
// a failure already reported on Err.
std::optional<Importacao> Preparar(const Argumentos& A, const std::string& Entrada,
                                   const std::string* Pasta, std::ostream& Err, int& Status) {
  std::string conteudo;
  if (auto erro = LerEntrada(Entrada, conteudo)) {
    Err << *erro << "\n";
    Status = kIlegivel;
    return std::nullopt;
  }
  LeituraTexto lidas = Ler(A, Entrada, conteudo);
  // The raw text is not needed once parsed; dropping it here avoids holding it while the bank is
  // read and the import is built.
  conteudo = std::string();
  std::vector<Questao> atual;
  if (A.Escolha_.Completar && Pasta) {
    Tabelas linhas;
    std::vector<Problema> problemas = LerEVerificar(A, 1, linhas, *Pasta);
    // The bank being completed must pass the same checks as in conferir, since its questions are
    // written back among the new ones.
    if (!problemas.empty()) {
      ListarProblemas(problemas, Err);
      Err << "Importação cancelada: --completar mantém questões do banco atual, e ele tem "
          << Plural(problemas.size(), "problema", "problemas")
          << " (veja quizbanco conferir); nenhuma tabela foi gravada.\n";
      Status = kProblemas;
      return std::nullopt;
    }
    atual = ParaQuestoes(*A.P, linhas);
  }
  return PrepararImportacao(*A.P, Entrada, std::move(lidas), A.Escolha_,
                            A.Escolha_.Completar ? &atual : nullptr);
}

int Importar(const Argumentos& A, std::ostream& Out, std::ostream& Err) {
  if (A.Posicionais.size() != 2) throw ErroUso("importar recebe o arquivo de ENTRADA e a PASTA");
  const std::string& entrada = A.Posicionais[0];
  const std::string& pasta = A.Posicionais[1];
  // From the recovery to the new tables in place: --completar keeps
  // questions of the bank it read, which no other writer may change between.
  const std::optional<paradox::FolderLock> trava = TravarPasta(pasta);
  // Called after TravarPasta and before the folder is read, so that --completar does not start
  // from a half-replaced pair of tables. trava is not used again, but it must remain a named
  // local: a discarded result would be destroyed at once rather than at the end of Importar.
  Recuperar({CaminhoPerguntas(*A.P, pasta), CaminhoAlternativas(*A.P, pasta)}, Err);
  int status = kCorreto;
  std::optional<Importacao> imp = Preparar(A, entrada, &pasta, Err, status);
  if (!imp) return status;
  if (imp->TotalDeProblemas() > 0) {
    ListarProblemas(imp->Problemas, Err, imp->ProblemasAlem);
    ListarNotas(entrada, imp->Notas, Err, imp->NotasAlem);
    Err << "Importação cancelada (" << Plural(imp->TotalDeProblemas(), "problema", "problemas")
        << "); nenhuma tabela foi gravada.\n";
    return kProblemas;
  }
  try {
    OpcoesGravacao opcoes;
    opcoes.Versao = A.Versao;
    // --completar rewrites a bank that already exists, so it implies --substituir.
    opcoes.Substituir = A.Substituir || A.Escolha_.Completar;
    GravarTabelas(*A.P, ParaTabelas(*A.P, imp->Questoes), pasta, opcoes);
  } catch (const ErroJaExiste& e) {
    // ErroJaExiste is handled here rather than in Executar so that the notes are still listed and
    // the status is kProblemas; other exceptions pass through and end as kIlegivel.
    ListarNotas(entrada, imp->Notas, Err, imp->NotasAlem);
    Err << e.what() << "\nImportação cancelada; nenhuma tabela foi gravada.\n";
    return kProblemas;
  }
  ListarNotas(entrada, imp->Notas, Out, imp->NotasAlem);
  Out << CaminhoPerguntas(*A.P, pasta) << ", " << CaminhoAlternativas(*A.P, pasta) << ": "
      << Plural(imp->Questoes.size(), "questão importada", "questões importadas") << " (Paradox "
      << A.Versao << ".x).\n";
  return kCorreto;
}

// conferir of an input file: what importar would make of it.
int ConferirEntrada(const Argumentos& A, std::ostream& Out) {
  const std::string& entrada = A.Posicionais[0];
  std::string conteudo;
  if (auto erro = LerEntrada(entrada, conteudo)) {
    Out << *erro << "\n";
    return kIlegivel;
  }
  LeituraTexto lidas = Ler(A, entrada, conteudo);
  conteudo = std::string();
  // Copied before lidas is moved away. The list shown to the user has to be the input's full set
  // of usable questions, before --escolher picks from it, because its positions are the numbers
  // --escolher refers to.
  std::vector<Questao> usaveis = lidas.Questoes;
  // There is no folder to complete here, hence the null; Analisar accepts --completar only for
  // importar.
  Importacao imp = PrepararImportacao(*A.P, entrada, std::move(lidas), A.Escolha_, nullptr);
  ListarNotas(entrada, imp.Notas, Out, imp.NotasAlem);
  ListarProblemas(imp.Problemas, Out, imp.ProblemasAlem);
  Out << "Questões que servem (" << usaveis.size()
      << "), cada uma com o número que --escolher usa:\n";
  // The list comes out even when problems follow, because a file refused for having too many
  // questions is narrowed by these numbers.
  ListarUsaveis(usaveis, Out);
  if (imp.TotalDeProblemas() > 0) {
    Out << Plural(imp.TotalDeProblemas(), "problema encontrado.", "problemas encontrados.") << "\n";
    return kProblemas;
  }
  Out << entrada << ": importar o aceitaria assim, com "
      << Plural(imp.Questoes.size(), "questão.", "questões.") << "\n";
  return kCorreto;
}

// The command as typed, for a failure that no file of it explains alone.
std::string LinhaDeComando(const std::vector<std::string>& Args) {
  std::string linha = "quizbanco";
  for (const std::string& a : Args) linha += " " + a;
  return linha;
}

}  // namespace

int Executar(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
  // No arguments counts as a usage failure: the help goes to Err with kIlegivel, while help that
  // was asked for goes to Out with kCorreto.
  if (Args.empty()) {
    Err << Ajuda();
    return kIlegivel;
  }
  if (Args[0] == "--help" || Args[0] == "-h" || Args[0] == "ajuda") {
    Out << Ajuda();
    return kCorreto;
  }
  try {
    // The command name is tested before the search for --help, so "abrir --help" is an error. For
    // a known command, --help anywhere on the line wins, even without --perfil, because Analisar
    // has not run yet.
    if (NomeDoComando(Args[0]).empty())
      throw ErroUso("comando desconhecido \"" + Args[0] + "\"; use conferir, exportar ou importar");
    if (std::find(Args.begin(), Args.end(), "--help") != Args.end()) {
      Out << Ajuda();
      return kCorreto;
    }
    Argumentos a = Analisar(Args);
    if (a.Comando == "conferir") return Conferir(a, Out, Err);
    if (a.Comando == "exportar") return Exportar(a, Out, Err);
    return Importar(a, Out, Err);
  } catch (const ErroUso& e) {
    // Order matters: ErroUso is a runtime_error and would lose its hint if std::exception came
    // first. The handlers only print and then fall through to the return after the list, which
    // gives kIlegivel for all of them.
    Err << "quizbanco: " << e.what() << "\nUse quizbanco --help para ver o uso.\n";
  } catch (const ErroArquivo& e) {
    Err << e.what() << "\n";
  } catch (const paradox::Error& e) {
    Err << "Não foi possível gravar a tabela: " << e.what() << "\n";
  } catch (const std::bad_alloc&) {
    Err << "quizbanco: não há memória suficiente para terminar o comando \"" << LinhaDeComando(Args)
        << "\".\n";
  } catch (const std::exception& e) {
    Err << "quizbanco: " << e.what() << "\n";
  } catch (...) {
    Err << "quizbanco: erro inesperado no comando \"" << LinhaDeComando(Args) << "\".\n";
  }
  return kIlegivel;
}

}  // namespace quizbanco
