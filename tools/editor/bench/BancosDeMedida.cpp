// SPDX-License-Identifier: MIT
#include "BancosDeMedida.h"

#include <filesystem>
#include <vector>

#include "quizbanco/Arquivos.h"
#include "quizbanco/Banco.h"

namespace editor::medida {

namespace fs = std::filesystem;

namespace {

// Exactly Tamanho characters (not bytes) of accented Portuguese text that
// starts with Inicio.
std::string Preencher(const std::string& Inicio, int Tamanho) {
  static const std::string kResto =
      " — questão de informática básica sobre memória, periféricos e arquivos; ";
  // kResto is added whole, so the text usually overshoots and the second loop trims it back. An
  // Inicio longer than Tamanho is cut as well.
  std::string s = Inicio;
  while (quizbanco::Caracteres(s) < Tamanho) s += kResto;
  // Drop whole characters from the end until the count is right.
  while (quizbanco::Caracteres(s) > Tamanho) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte. For é, C3 A9, it
    // starts at A9 and stops at C3, so the erase removes both bytes and never leaves half a
    // character.
    std::size_t fim = s.size() - 1;
    while (fim > 0 && (static_cast<unsigned char>(s[fim]) & 0xC0) == 0x80) --fim;
    s.erase(fim);
  }
  // Texts do not end in a space the program would trim.
  if (!s.empty() && s.back() == ' ') s.back() = '.';
  // Swapping the space for a full stop replaces one character with one, so the count still equals
  // Tamanho.
  return s;
}

}  // namespace

const quizbanco::Perfil& MaiorPerfil() {
  const quizbanco::Perfil* maior = nullptr;
  for (const quizbanco::Perfil& P : quizbanco::Perfis()) {
    // The strict comparison keeps the first profile when two tie. The pointer is dereferenced
    // after the loop, so Perfis() must hold at least one profile and its elements must outlive the
    // loop.
    if (!maior || P.MaiorQuestao > maior->MaiorQuestao) maior = &P;
  }
  return *maior;
}

void GravarBancoNoLimite(const quizbanco::Perfil& P, const std::string& Pasta, int Versao) {
  std::vector<quizbanco::Questao> questoes;
  for (int n = 1; n <= P.MaiorQuestao; ++n) {
    quizbanco::Questao q;
    q.Controle = n;
    const std::string numero = std::to_string(n);
    q.Pergunta = Preencher("Pergunta " + numero + ": qual é a função do componente", 255);
    for (int k = 0; k < 4; ++k) {
      q.Alternativas[static_cast<std::size_t>(k)] =
          Preencher("Alternativa " + std::string(1, static_cast<char>('A' + k)) + " da " + numero,
                    255);
    }
    // The right answer rotates with the number: question 1 has B, 3 has D and 4 has A.
    q.RespostaCorreta = std::string(1, static_cast<char>('A' + n % 4));
    q.Sugestao = Preencher("Reveja o capítulo " + numero, 255);
    // The second suggestion and its count are filled in only for a profile that has them.
    if (P.SegundaSugestao) {
      q.NumAlternativas = 2;
      q.Sugestao1 = Preencher("Leia também o apêndice " + numero, 255);
    }
    questoes.push_back(std::move(q));
  }
  quizbanco::OpcoesGravacao opcoes;
  opcoes.Substituir = true;
  opcoes.Versao = Versao;
  quizbanco::GravarTabelas(P, quizbanco::ParaTabelas(P, questoes), Pasta, opcoes);
}

void CopiarBanco(const quizbanco::Perfil& P, const std::string& De, const std::string& Para) {
  for (const std::string& tabela :
       {quizbanco::CaminhoPerguntas(P, De), quizbanco::CaminhoAlternativas(P, De)}) {
    // With no error_code argument, a failed copy throws. The folder Para must already exist,
    // because copy_file doesn't create it.
    fs::copy_file(tabela, fs::path(Para) / fs::path(tabela).filename(),
                  fs::copy_options::overwrite_existing);
  }
}

std::string TextoGift(int Quantas) {
  std::string t =
      "// Banco de questões para medir a importação\n\n$CATEGORY: medida/informatica\n\n";
  for (int n = 1; n <= Quantas; ++n) {
    const std::string numero = std::to_string(n);
    // Position 0 to 3 of the right option, so question 1 marks option B and question 4 option A.
    const int certa = n % 4;
    if (n % 7 == 0) t += "// NumAlternativas=2\n// Sugestao1=Leia o apêndice " + numero + "\n";
    // Every tenth question carries its number; the others follow it.
    if (n % 10 == 1) t += "::Q" + numero + ":: ";
    // The braces around "mesmo" are escaped because a bare { would open the answer block, as the
    // one at the end of the line does.
    t += "Na questão " + numero + ", qual dispositivo guarda os dados \\{mesmo\\} sem energia? {\n";
    for (int k = 0; k < 4; ++k) {
      t += k == certa ? "=" : "~";
      t += "Opção " + std::string(1, static_cast<char>('A' + k)) + " da " + numero;
      if (n % 5 == 0 && k == certa) t += " #Isso mesmo";
      t += "\n";
    }
    // The #### starts the general feedback and so comes after the last option. The blank line
    // after } separates this question from the next.
    t += "####Reveja o capítulo " + numero + "\\: memórias\n}\n\n";
  }
  return t;
}

}  // namespace editor::medida
