// SPDX-License-Identifier: MIT
// Writes into FOLDER the program's bank with "&" in every question and
// alternative (BancoComEComercial), under the profile's file names, for the
// keyboard run: Alt+P, Alt+A, Alt+R and Alt+F must still work over it.
//
// Usage: banco_e_comercial FOLDER
#include <exception>
#include <filesystem>
#include <iostream>

#include "BancoDeTeste.h"
#include "PerfilCompilado.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Uso: banco_e_comercial PASTA\n";
    return 2;
  }
  try {
    std::filesystem::create_directories(argv[1]);
    teste::DesviosDoEsquema Colunas;
    Colunas.SemSugestao1 = !QUIZ_SEGUNDA_SUGESTAO;
    teste::GravaBanco(argv[1], perfil::TabelaPerguntas, perfil::TabelaAlternativas,
                      teste::BancoComEComercial(perfil::MaiorQuestao), Colunas);
  } catch (const std::exception& Erro) {
    std::cerr << "banco_e_comercial: " << Erro.what() << "\n";
    return 1;
  }
  return 0;
}
