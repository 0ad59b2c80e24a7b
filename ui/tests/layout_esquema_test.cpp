// SPDX-License-Identifier: MIT
// The window's generated layout against the bank's schema: the two table
// components bind exactly the schema's columns of this profile, in order,
// with the schema's types and widths, and open as the profile says.
#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "PerfilCompilado.h"
#include "quiz/Esquema.h"
#include "vcl/Layout.h"

namespace {

// Compares the layout file with the schema by turning both into lists of text lines. The layout is
// parsed afresh for each table; the test finds the table component, checks its file name and
// active flag, then describes its child bindings with Descreve and the expected ones with
// DoEsquema. Since the lists are compared whole, a missing, extra, reordered or differently typed
// binding fails.
vcl::TLayoutObject LayoutPrincipal() {
  std::ifstream Arquivo(QUIZ_LAYOUT_PRINCIPAL, std::ios::binary);
  std::stringstream Texto;
  Texto << Arquivo.rdbuf();
  return vcl::ParseLayout(Texto.str(), QUIZ_LAYOUT_PRINCIPAL);
}

// Looks at direct children only and returns the first match or null. The pointer refers into Pai,
// so the parsed tree has to outlive it.
const vcl::TLayoutObject* Filho(const vcl::TLayoutObject& Pai, const std::string& Nome) {
  for (const vcl::TLayoutObject& F : Pai.Children) {
    if (F.Name == Nome) return &F;
  }
  return nullptr;
}

const vcl::TLayoutProperty* Propriedade(const vcl::TLayoutObject& Objeto, const std::string& Nome) {
  for (const vcl::TLayoutProperty& P : Objeto.Properties) {
    if (P.Name == Nome) return &P;
  }
  return nullptr;
}

// One column binding as a line: "QuestionTablePergunta: TStringField
// FieldName=Pergunta Size=255", each property as the layout gives it.
std::string Descreve(const vcl::TLayoutObject& Ligacao) {
  std::string Linha = Ligacao.Name + ": " + Ligacao.ClassName;
  // Properties are joined in layout order, so an additional property, or Size placed before
  // FieldName, makes the line differ from the schema's.
  for (const vcl::TLayoutProperty& P : Ligacao.Properties) {
    Linha += " " + P.Name + "=";
    if (P.Value.Kind == vcl::TPropertyValue::TKind::Integer) {
      Linha += std::to_string(P.Value.Integer);
    } else {
      Linha += P.Value.Text;
    }
  }
  return Linha;
}

// The same lines made from the schema's columns for this profile.
std::vector<std::string> DoEsquema(const std::string& Tabela,
                                   std::span<const quiz::Coluna> Colunas) {
  std::vector<std::string> Linhas;
  for (const quiz::Coluna& C : quiz::ColunasDoPrograma(Colunas, QUIZ_SEGUNDA_SUGESTAO)) {
    const std::string Nome(C.Nome);
    // Integer columns carry no Size. Every other type is expected as a string field with its
    // width, so a new column type would need its own branch.
    if (C.Tipo == quiz::TipoColuna::Inteiro) {
      Linhas.push_back(Tabela + Nome + ": TIntegerField FieldName=" + Nome);
    } else {
      Linhas.push_back(Tabela + Nome + ": TStringField FieldName=" + Nome +
                       " Size=" + std::to_string(C.Largura));
    }
  }
  return Linhas;
}

// Tabela serves as the component's name, as the prefix of its field names and as the test's name
// suffix.
struct Caso {
  const char* Tabela;
  std::span<const quiz::Coluna> Colunas;
  const char* Arquivo;
  bool Ativa;
};

// GoogleTest finds this overload through the argument's namespace and uses it to print the
// parameter.
void PrintTo(const Caso& C, std::ostream* Os) { *Os << C.Tabela; }

class LayoutEsquema : public testing::TestWithParam<Caso> {};

TEST_P(LayoutEsquema, BindingsAreTheSchemasColumnsAndTheTableOpensAsTheProfileSays) {
  const Caso& C = GetParam();
  const vcl::TLayoutObject Raiz = LayoutPrincipal();
  const vcl::TLayoutObject* Tabela = Filho(Raiz, C.Tabela);
  ASSERT_NE(Tabela, nullptr) << "no " << C.Tabela << " in " << QUIZ_LAYOUT_PRINCIPAL;
  EXPECT_EQ(Tabela->ClassName, "TTable");

  const vcl::TLayoutProperty* Nome = Propriedade(*Tabela, "TableName");
  ASSERT_NE(Nome, nullptr);
  EXPECT_EQ(Nome->Value.Text, C.Arquivo);
  // The property has to be present: a layout that leaves it out fails here, even where false is
  // expected.
  const vcl::TLayoutProperty* Ativa = Propriedade(*Tabela, "Active");
  ASSERT_NE(Ativa, nullptr);
  EXPECT_EQ(Ativa->Value.AsBoolean("Active"), C.Ativa);

  std::vector<std::string> Ligacoes;
  for (const vcl::TLayoutObject& L : Tabela->Children) Ligacoes.push_back(Descreve(L));
  EXPECT_EQ(Ligacoes, DoEsquema(C.Tabela, C.Colunas));
}

// The alternatives table is expected closed in every profile, since FormActivate opens it; the
// question table's state depends on the profile.
INSTANTIATE_TEST_SUITE_P(
    Tabelas, LayoutEsquema,
    testing::Values(Caso{"QuestionTable", quiz::ColunasPerguntas, perfil::TabelaPerguntas,
                         perfil::PerguntasAbremComAJanela},
                    Caso{"AlternativeTable", quiz::ColunasAlternativas, perfil::TabelaAlternativas,
                         false}),
    [](const testing::TestParamInfo<Caso>& Info) { return std::string(Info.param.Tabela); });

}  // namespace
