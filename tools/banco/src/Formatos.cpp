// SPDX-License-Identifier: MIT
// The table of the bank's file formats.
#include "quizbanco/Formatos.h"

#include <algorithm>

#include "paradox/System.h"
#include "quizbanco/Aiken.h"
#include "quizbanco/Gift.h"
#include "quizbanco/MoodleXml.h"
#include "quizbanco/Planilha.h"
#include "quizbanco/PlanilhaZip.h"
#include "quizbanco/TextoComum.h"
#include "unicode/Utf8.h"

namespace quizbanco {
namespace {

// Keeps one table that ties each bank format to its name, file extensions, help texts, reader and
// writer, and answers every question about formats from it. A format is found by name or by a
// file's extension, and the list of names and the help text are built from the same rows, so a new
// row shows up in all of them. The order of the rows matters: the first one also serves files
// whose extension matches no row. The two small functions above the table give EscreverPlanilha
// the signature a writer needs, fixing its separator.
EscritaTexto EscreverTsvTexto(const Perfil& P, const std::vector<Questao>& Questoes) {
  return {EscreverPlanilha(P, kTsv, Questoes), {}, {}};
}

EscritaTexto EscreverCsvTexto(const Perfil& P, const std::vector<Questao>& Questoes) {
  return {EscreverPlanilha(P, kCsv, Questoes), {}, {}};
}

const std::vector<Formato>& Tabela() {
  // Built on the first call and kept until the program ends, so the pointers and references that
  // the look-ups return stay valid. The tsv row must stay first, since FormatoDoArquivo falls back
  // to it. A null writer marks a format that is only read, as with xlsx and ods.
  static const std::vector<Formato> kFormatos = {
      {"tsv",
       {".tsv"},
       "TSV",
       "texto separado por tabulações, como as planilhas gravam (também o de qualquer "
       "extensão que não seja uma das abaixo).",
       "Um cabeçalho com os nomes das colunas e uma linha por questão.",
       &LerTsv,
       &EscreverTsvTexto,
       true,
       true},
      {"csv",
       {".csv"},
       "CSV",
       "texto separado por ponto e vírgula ou por vírgula, como as planilhas gravam CSV.",
       "As mesmas colunas do tsv; grava com ponto e vírgula.",
       &LerCsv,
       &EscreverCsvTexto,
       true,
       true},
      {"gift",
       {".gift"},
       "GIFT",
       "formato GIFT do Moodle.",
       "Só questões de múltipla escolha com 4 respostas e uma certa (as outras ficam de fora, "
       "listadas); HTML e Markdown viram texto simples.",
       &LerGift,
       &EscreverGift,
       true,
       true},
      {"aiken",
       {".aiken"},
       "Aiken",
       "formato Aiken: pergunta, A) a D), ANSWER: letra.",
       "Não guarda as sugestões.",
       &LerAiken,
       &EscreverAiken,
       false,
       true},
      {"xml",
       {".xml"},
       "XML do Moodle",
       "formato XML do Moodle.",
       "Só questões multichoice com 4 respostas e uma certa; as outras ficam de fora, "
       "listadas.",
       &LerMoodleXml,
       &EscreverMoodleXml,
       true,
       false},
      {"xlsx",
       {".xlsx"},
       "planilha do Excel",
       "a planilha do Excel (.xlsx) com as colunas do tsv, lida sem gravar como texto.",
       "Vale a primeira folha.",
       &LerXlsx,
       nullptr,
       true,
       false},
      {"ods",
       {".ods"},
       "planilha do LibreOffice",
       "a planilha do LibreOffice Calc (.ods) com as colunas do tsv.",
       "Vale a primeira tabela.",
       &LerOds,
       nullptr,
       true,
       false},
  };
  return kFormatos;
}

// Text wrapped into lines of at most Largura characters, each but the first
// after Recuo.
std::string Quebrar(const std::string& Texto, std::size_t Largura, const std::string& Recuo) {
  std::string saida, linha;
  std::size_t inicio = 0;
  while (inicio < Texto.size()) {
    std::size_t fim = Texto.find(' ', inicio);
    if (fim == std::string::npos) fim = Texto.size();
    std::string palavra = Texto.substr(inicio, fim - inicio);
    inicio = fim + 1;
    // Two spaces in a row give an empty word; skipping it joins them into one.
    if (palavra.empty()) continue;
    // Widths count code points, not bytes, since an accented letter takes two bytes in UTF-8. The
    // 1 is the joining space: at width 10, a line of 4 takes a word of 5 but not one of 6. A word
    // longer than the width is not split and overflows on its own line.
    if (!linha.empty() &&
        unicode::CodePointCount(linha) + 1 + unicode::CodePointCount(palavra) > Largura) {
      saida += (saida.empty() ? "" : "\n" + Recuo) + linha;
      linha.clear();
    }
    linha += (linha.empty() ? "" : " ") + palavra;
  }
  if (!linha.empty()) saida += (saida.empty() ? "" : "\n" + Recuo) + linha;
  return saida;
}

}  // namespace

std::span<const Formato> Formatos() { return Tabela(); }

// The match is exact, case included; an unknown name gives null, which the caller must check.
const Formato* AchaFormato(std::string_view Nome) {
  for (const Formato& F : Formatos()) {
    if (Nome == F.Nome) return &F;
  }
  return nullptr;
}

// Always gives a format: a missing or unknown extension gets the first row. Only the last
// extension counts, so "banco.gift.txt" is read as tsv.
const Formato& FormatoDoArquivo(const std::string& Arquivo) {
  // By UTF-8 path: on Windows a std::string is read in the ANSI code page.
  std::string ext = paradox::Utf8Of(paradox::FilePath(Arquivo).extension());
  // Lower case lets ".CSV" match ".csv". The unsigned char matters because tolower is undefined
  // for the negative values that bytes of accented letters can have.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const Formato& F : Formatos()) {
    for (const char* e : F.Extensoes) {
      if (ext == e) return F;
    }
  }
  return Formatos().front();
}

std::string NomesDosFormatos() {
  std::vector<std::string> nomes;
  for (const Formato& F : Formatos()) nomes.push_back(F.Nome);
  return texto::UmEntre(nomes);
}

std::string AjudaDosFormatos() {
  // Six spaces, the name in seven columns, the text up to column 79.
  const std::string recuo(13, ' ');
  std::string s;
  for (const Formato& F : Formatos()) {
    std::vector<std::string> ext(F.Extensoes.begin(), F.Extensoes.end());
    std::string texto = std::string(F.Ajuda) + " " + F.Notas +
                        " Extensão: " + texto::Juntar(ext, ", ") +
                        (F.Escrever ? "." : "; só é lido.");
    std::string nome = F.Nome;
    // Pads the name to seven columns, or by one space if it is longer, so that name and text never
    // touch. Six spaces plus seven columns make the 13 of recuo, which lines up the wrapped lines
    // under the first.
    nome.resize(std::max<std::size_t>(nome.size() + 1, 7), ' ');
    s += "      " + nome + Quebrar(texto, 79 - recuo.size(), recuo) + "\n";
  }
  return s;
}

}  // namespace quizbanco
