// SPDX-License-Identifier: MIT
// The form text reader: values of every kind, nesting, and the errors with
// the file name and line.
#include <gtest/gtest.h>

#include "testsupport/Throws.h"
#include "vcl/Layout.h"
#include "vcl/SysUtils.h"

namespace {

using vcl::ParseLayout;
using vcl::TLayoutObject;
using vcl::TPropertyValue;
using TKind = vcl::TPropertyValue::TKind;

// Finds a property by exact name and returns the first match. The reference points into object, so
// it is valid only while that object lives and its list is unchanged. A missing name throws, which
// fails the test with that name in the message.
const vcl::TLayoutProperty& Property(const TLayoutObject& object, const std::string& name) {
  for (const auto& property : object.Properties) {
    if (property.Name == name) return property;
  }
  throw std::runtime_error("no property " + name);
}

// Nesting and order are both checked: Label1 sits inside Panel1, while Tabela comes after Panel1's
// end and so is the root's second child.
TEST(ParseLayout, ReadsObjectsInFileOrderWithLines) {
  const TLayoutObject root = ParseLayout(
      "// the window\n"
      "object FTeste: TFTeste\n"
      "  Left = 116\n"
      "  object Panel1: TPanel\n"
      "    object Label1: TLabel\n"
      "    end\n"
      "  end\n"
      "  object Tabela: TTable\n"
      "  end\n"
      "end\n",
      "teste.dfm");
  EXPECT_EQ(root.Name, "FTeste");
  EXPECT_EQ(root.ClassName, "TFTeste");
  EXPECT_EQ(root.Line, 2);
  // The size checks are ASSERTs because the indexing that follows would read outside the vector if
  // a child were missing.
  ASSERT_EQ(root.Children.size(), 2u);
  EXPECT_EQ(root.Children[0].Name, "Panel1");
  EXPECT_EQ(root.Children[0].Line, 4);
  ASSERT_EQ(root.Children[0].Children.size(), 1u);
  EXPECT_EQ(root.Children[0].Children[0].ClassName, "TLabel");
  EXPECT_EQ(root.Children[1].Name, "Tabela");
  EXPECT_EQ(Property(root, "Left").Line, 3);
}

// One value and what the reader should make of it. Kind decides which of the expected members is
// compared; the others are placeholders.
struct TValueCase {
  const char* Name;
  const char* Text;  // the value as written after "X = "
  TKind Kind;
  // The number for an Integer case; for a Boolean case 1 stands for true and 0 for false.
  std::int64_t Integer;
  // Compared for String and Identifier cases, with quotes and character codes already resolved to
  // UTF-8.
  std::string String;
  // Compared for Set and StringList cases, in the order written.
  std::vector<std::string> Items;
};

// Test names show the case by its name, not its bytes.
void PrintTo(const TValueCase& C, std::ostream* Os) { *Os << C.Name; }

// Holds no state; it ties the parameterised test to the table of cases below.
class ParseLayoutValue : public testing::TestWithParam<TValueCase> {};

TEST_P(ParseLayoutValue, ReadsTheValue) {
  const TValueCase& value_case = GetParam();
  // Wraps the value in the smallest complete layout, so the case "641" is parsed from an object F
  // whose only property is X = 641.
  const TLayoutObject root =
      ParseLayout(std::string("object F: TF\n  X = ") + value_case.Text + "\nend\n", "teste.dfm");
  ASSERT_EQ(root.Properties.size(), 1u);
  const TPropertyValue& value = root.Properties[0].Value;
  // Stops on a wrong kind, since the switch below reads only the member that belongs to the kind
  // found.
  ASSERT_EQ(value.Kind, value_case.Kind);
  switch (value.Kind) {
    case TKind::Integer:
      EXPECT_EQ(value.Integer, value_case.Integer);
      break;
    case TKind::Boolean:
      EXPECT_EQ(value.Boolean, value_case.Integer != 0);
      break;
    // Both kinds keep their characters in Text; only Kind tells the quoted 'clBtnFace' from the
    // bare name.
    case TKind::String:
    case TKind::Identifier:
      EXPECT_EQ(value.Text, value_case.String);
      break;
    case TKind::Set:
    case TKind::StringList:
      EXPECT_EQ(value.Items, value_case.Items);
      break;
  }
}

// Several cases sit on an edge. $00FF8000 is 16744448. The digits of the smallest integer exceed
// the positive 64-bit range by one, so the sign must count before the range check. A doubled quote
// yields one quote, and #227 yields ã, joined to the quoted pieces on both sides. A list holding
// '' has one empty item, while () has none. The final lambda turns each Name into a test name, so
// names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Values, ParseLayoutValue,
    testing::Values(
        TValueCase{"Integer", "641", TKind::Integer, 641, "", {}},
        TValueCase{"Negative", "-11", TKind::Integer, -11, "", {}},
        TValueCase{"Hexadecimal", "$00FF8000", TKind::Integer, 0xFF8000, "", {}},
        TValueCase{"Smallest", "-9223372036854775808", TKind::Integer, INT64_MIN, "", {}},
        TValueCase{"True", "True", TKind::Boolean, 1, "", {}},
        TValueCase{"FalseAnyCase", "false", TKind::Boolean, 0, "", {}},
        TValueCase{"Identifier", "clBtnFace", TKind::Identifier, 0, "clBtnFace", {}},
        TValueCase{"String", "'<< Anterior '", TKind::String, 0, "<< Anterior ", {}},
        TValueCase{"EmptyString", "''", TKind::String, 0, "", {}},
        TValueCase{"DoubledQuote", "'d''água'", TKind::String, 0, "d'água", {}},
        TValueCase{
            "Utf8", "'Questionário: Kestrova'", TKind::String, 0, "Questionário: Kestrova", {}},
        TValueCase{"CharacterCodes", "'Quest'#227'o'#33", TKind::String, 0, "Questão!", {}},
        TValueCase{"CodeOnly", "#$20AC", TKind::String, 0, "€", {}},
        TValueCase{"PlusAcrossLines", "'abc' +\n    'def'", TKind::String, 0, "abcdef", {}},
        TValueCase{"EmptySet", "[]", TKind::Set, 0, "", {}},
        TValueCase{
            "Set", "[biSystemMenu, biMinimize]", TKind::Set, 0, "", {"biSystemMenu", "biMinimize"}},
        TValueCase{"OneEmptyLine", "(\n    '')", TKind::StringList, 0, "", {""}},
        TValueCase{"Lines",
                   "(\n 'a'\n 'b'#233\n // note\n 'c')",
                   TKind::StringList,
                   0,
                   "",
                   {"a", "bé", "c"}},
        TValueCase{"EmptyList", "()", TKind::StringList, 0, "", {}}),
    [](const testing::TestParamInfo<TValueCase>& info) { return info.param.Name; });

// The input opens with the three-byte UTF-8 mark and its last line has no line break. The
// commented-out Font.Name must not count, which would make three properties instead of two.
TEST(ParseLayout, ReadsDottedNamesAndSkipsCommentsAndBom) {
  const TLayoutObject root = ParseLayout(
      "\xEF\xBB\xBF"
      "object F: TF // trailing note\n"
      "  // Font.Name = 'Arial'\n"
      "  Font.Name = 'MS Sans Serif'\n"
      "  Lines.Strings = ('x')\n"
      "end",
      "teste.dfm");
  ASSERT_EQ(root.Properties.size(), 2u);
  EXPECT_EQ(root.Properties[0].Name, "Font.Name");
  EXPECT_EQ(root.Properties[0].Value.Text, "MS Sans Serif");
  EXPECT_EQ(root.Properties[0].Line, 3);
  EXPECT_EQ(root.Properties[1].Name, "Lines.Strings");
}

// A faulty layout and the message it must produce. Message holds the file name and line as well as
// the cause, so a change of wording in the reader has to be repeated here.
struct TErrorCase {
  const char* Name;
  const char* Text;
  const char* Message;
};

// Test names show the case by its name, not its bytes.
void PrintTo(const TErrorCase& C, std::ostream* Os) { *Os << C.Name; }

// Stateless like ParseLayoutValue; the cases come from the table below.
class ParseLayoutError : public testing::TestWithParam<TErrorCase> {};

TEST_P(ParseLayoutError, NamesTheFileTheLineAndTheCause) {
  EXPECT_THROW_MESSAGE(ParseLayout(GetParam().Text, "Principal.dfm"), vcl::EReadError,
                       GetParam().Message);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ParseLayoutError,
    testing::Values(
        TErrorCase{"Empty", "  // nothing\n", "Principal.dfm, linha 2: o layout está vazio"},
        TErrorCase{"NoObject", "Left = 1\n",
                   "Principal.dfm, linha 1: esperava-se 'object', encontrou-se 'Left'"},
        TErrorCase{"NoColon", "object F TF\nend\n",
                   "Principal.dfm, linha 1: esperava-se ':' depois do nome do objeto F, "
                   "encontrou-se 'TF'"},
        TErrorCase{"NoEnd", "object F: TF\n  Left = 1\n",
                   "Principal.dfm, linha 3: falta o 'end' do objeto F (linha 1)"},
        TErrorCase{"NoEquals", "object F: TF\n  Left 1\nend\n",
                   "Principal.dfm, linha 2: esperava-se '=' depois de Left, encontrou-se o "
                   "número 1"},
        TErrorCase{"NoValue", "object F: TF\n  Left =\nend\n",
                   "Principal.dfm, linha 2: falta o valor de Left, encontrou-se 'end'"},
        TErrorCase{"OpenString", "object F: TF\n\n  Caption = 'abc\nend\n",
                   "Principal.dfm, linha 3: texto sem a aspa final"},
        TErrorCase{"BadCode", "object F: TF\n  Caption = 'a'#55296\nend\n",
                   "Principal.dfm, linha 2: código de caractere inválido #55296"},
        TErrorCase{"TooBig", "object F: TF\n  Left = 99999999999999999999\nend\n",
                   "Principal.dfm, linha 2: um número grande demais"},
        TErrorCase{"BadNumber", "object F: TF\n  Left = 12px\nend\n",
                   "Principal.dfm, linha 2: número malformado"},
        TErrorCase{"SetComma", "object F: TF\n  BorderIcons = [biHelp biMinimize]\nend\n",
                   "Principal.dfm, linha 2: esperava-se ',' entre os elementos do conjunto de "
                   "BorderIcons, encontrou-se 'biMinimize'"},
        TErrorCase{"ListItem", "object F: TF\n  Lines.Strings = (\n    'a'\n    3)\nend\n",
                   "Principal.dfm, linha 4: esperava-se um texto ou ')' na lista de "
                   "Lines.Strings (aberta na linha 2), encontrou-se o número 3"},
        TErrorCase{"Binary", "object F: TF\n  Picture.Data = {0A0B}\nend\n",
                   "Principal.dfm, linha 2: valores binários e coleções não são suportados "
                   "(Picture.Data)"},
        TErrorCase{"Inherited", "inherited F: TF\nend\n",
                   "Principal.dfm, linha 1: objetos herdados (inherited) não são suportados"},
        TErrorCase{"TwoRoots", "object F: TF\nend\nobject G: TG\nend\n",
                   "Principal.dfm, linha 3: texto depois do fim do objeto F: 'object'"},
        TErrorCase{"StrayCharacter", "object F: TF\n  Left = 1;\nend\n",
                   "Principal.dfm, linha 2: caractere inesperado ';'"},
        TErrorCase{"NotUtf8", "object F: TF\n  Caption = 'Quest\xE3o'\nend\n",
                   "Principal.dfm, linha 2: o texto não está em UTF-8"}),
    [](const testing::TestParamInfo<TErrorCase>& info) { return info.param.Name; });

// Every prefix of a valid layout is either the whole layout or an error,
// never a crash or a partial tree.
TEST(ParseLayout, EveryTruncationIsAnError) {
  // Joins a string with a character code, a set, a nested object and a list, so that the cuts fall
  // inside each of these constructs.
  const std::string text =
      "object F: TF\n  Caption = 'Quest'#227'o'\n  BorderIcons = [biHelp]\n"
      "  object M: TMemo\n    Lines.Strings = (\n      '')\n  end\nend\n";
  // The whole text must parse first; if it were faulty itself, every cut would throw and the loop
  // would prove nothing.
  ASSERT_NO_THROW(ParseLayout(text, "t.dfm"));
  // Runs from the empty text to the one ending in "en". The prefix one character longer lacks only
  // the last line break and is a complete layout, so the bound leaves it out.
  for (std::size_t length = 0; length + 1 < text.size(); ++length) {
    // Printing the length shows which cut was wrongly accepted.
    EXPECT_THROW(ParseLayout(text.substr(0, length), "t.dfm"), vcl::EReadError) << length;
  }
}

}  // namespace
