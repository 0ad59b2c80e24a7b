// SPDX-License-Identifier: MIT
// TTable and its column bindings on tables written into a scratch current directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "paradox/FolderLock.h"
#include "paradox/Reader.h"
#include "paradox/Replace.h"
#include "paradox/System.h"
#include "paradox/Writer.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/Throws.h"
#include "vcl/DBTables.h"

namespace {

namespace fs = std::filesystem;
using paradox::Field;
using paradox::FieldType;
using paradox::Value;
using vcl::EDatabaseError;
using vcl::TIntegerField;
using vcl::TStringField;
using vcl::TTable;

// A bare component to own the tables and fields that the tests create with new and mostly do not
// delete themselves.
class TOwner : public vcl::TComponent {
 public:
  TOwner() : TComponent(nullptr) {}
  std::string ClassName() const override { return "TOwner"; }
};

// One record takes 2 + 255 + 1 + 1 + 2 + 255 + 255 = 771 bytes, a size the damage tests rely on.
// Controle and Pergunta must stay first and second, since other tests rename them by index.
const std::vector<Field> kQuestionFields = {
    {"Controle", FieldType::Short, 2},        {"Pergunta", FieldType::Alpha, 255},
    {"RespostaCorreta", FieldType::Alpha, 1}, {"RespostaUser", FieldType::Alpha, 1},
    {"NumAlternativas", FieldType::Short, 2}, {"Sugestao", FieldType::Alpha, 255},
    {"Sugestao1", FieldType::Alpha, 255}};

// Values follow from the number, so a test can tell which row it reads: row 2 has NumAlternativas
// 2 % 3 = 2 and the suggestion "Revise o capítulo 2". RespostaUser and Sugestao1 are left blank.
std::vector<Value> QuestionRow(int Number, const std::string& Text) {
  return {Value::Integer(Number),
          Value::Text(Text),
          Value::Text("B"),
          Value::Blank(),
          Value::Integer(Number % 3),
          Value::Text("Revise o capítulo " + std::to_string(Number)),
          Value::Blank()};
}

// A scratch directory made the current directory for the test's duration.
class TableTest : public testing::Test {
 protected:
  // First, so that it goes last, after the components.
  testsupport::ScratchCurrentFolder folder_{"dbtables_test"};

  // A question table bound like the quiz binds it.
  TTable* QuestionTable(const std::string& Name) {
    // The table is returned closed, so a wrong column goes unnoticed until it is opened. Six of
    // the seven columns are bound; Sugestao1 is not. The fixture's field pointers are overwritten,
    // so they refer to the table made last.
    auto* table = new TTable(&owner_);
    table->SetTableName(Name);
    controle_ = Bind<TIntegerField>(table, "Controle");
    pergunta_ = Bind<TStringField>(table, "Pergunta");
    Bind<TStringField>(table, "RespostaCorreta");
    Bind<TStringField>(table, "RespostaUser");
    num_ = Bind<TIntegerField>(table, "NumAlternativas");
    sugestao_ = Bind<TStringField>(table, "Sugestao");
    return table;
  }

  template <class T>
  T* Bind(TTable* Table, const std::string& Column) {
    auto* field = new T(&owner_);
    // The name must be set before the table: an open table looks the column up as soon as the
    // field is attached.
    field->SetFieldName(Column);
    field->SetDataSet(Table);
    return field;
  }

  std::vector<int> ScanControle(TTable* Table) {
    std::vector<int> seen;
    // Starts again from the first row whatever the position was, and leaves the table at Eof. The
    // numbers come through controle_, so Table must be the one that field is bound to.
    for (Table->First(); !Table->Eof(); Table->Next()) seen.push_back(controle_->AsInteger());
    return seen;
  }

  static void PutU16(std::string& Bytes, std::size_t At, unsigned V) {
    // Header and block numbers are stored low byte first: 999 is 0x03E7 and becomes 0xE7, 0x03. V
    // must fit in 16 bits.
    Bytes[At] = static_cast<char>(V & 0xFF);
    Bytes[At + 1] = static_cast<char>(V >> 8);
  }

  TOwner owner_;
  // These pointers do not own their fields; they stay null until a test or helper binds the
  // column.
  TIntegerField* controle_ = nullptr;
  TIntegerField* num_ = nullptr;
  TStringField* pergunta_ = nullptr;
  TStringField* sugestao_ = nullptr;
};

// Fixes the exception type, so a reader error that escapes untranslated fails the test even if its
// text matches.
#define EXPECT_DATABASE_ERROR(statement, message) \
  EXPECT_THROW_MESSAGE(statement, EDatabaseError, message)

TEST_F(TableTest, OpensAtTheFirstRowAndReadsBoundColumns) {
  paradox::WriteTable("Kestrova1.db", kQuestionFields,
                      {QuestionRow(1, "Quanto é 2 + 2?"), QuestionRow(2, "Qual é a capital?")});
  TTable* table = QuestionTable("Kestrova1.db");
  EXPECT_FALSE(table->Active());
  // A closed table counts as being at its end, so a loop that tests Eof before reading does not
  // run.
  EXPECT_TRUE(table->Eof());
  table->SetActive(true);
  ASSERT_TRUE(table->Active());
  EXPECT_FALSE(table->Eof());
  EXPECT_EQ(controle_->AsInteger(), 1);
  EXPECT_EQ(pergunta_->AsString(), "Quanto é 2 + 2?");
  EXPECT_EQ(sugestao_->AsString(), "Revise o capítulo 1");
  // Row 1 stores 1 % 3 = 1.
  EXPECT_EQ(num_->AsInteger(), 1);
  table->Next();
  EXPECT_EQ(controle_->AsInteger(), 2);
  EXPECT_EQ(pergunta_->AsString(), "Qual é a capital?");
  table->Next();
  EXPECT_TRUE(table->Eof());
  EXPECT_EQ(controle_->AsInteger(), 0) << "no current row past the last";
  EXPECT_EQ(pergunta_->AsString(), "");
  // Moving on from the end stays at the end rather than failing or wrapping round, and First still
  // finds the first row afterwards.
  table->Next();
  EXPECT_TRUE(table->Eof());
  table->First();
  EXPECT_EQ(controle_->AsInteger(), 1);
}

// The message with "{pasta}" replaced by the current folder, as a missing
// table's message names it.
std::string InCurrentFolder(std::string Message) {
  const std::string folder = paradox::Utf8Of(std::filesystem::current_path().make_preferred());
  const std::size_t at = Message.find("{pasta}");
  // The placeholder is 7 characters long and only its first occurrence is replaced. A message
  // without it comes back unchanged, so messages of both kinds can go through here.
  if (at != std::string::npos) Message.replace(at, 7, folder);
  return Message;
}

#ifdef _WIN32
// A macro rather than a constant, because it is joined to the neighbouring string literals at
// compile time.
#define QUIZ_SEPARADOR "\\"
#else
#define QUIZ_SEPARADOR "/"
#endif

// One way for an opening to fail: the columns of the file to write, the name asked for and the
// whole message expected, in which "{pasta}" may stand for the current folder.
struct OpenFailure {
  const char* label;
  std::vector<Field> fields;  // empty: no file is written
  const char* table_name;
  const char* message;
};

// Test names show the case by its name, not its bytes.
void PrintTo(const OpenFailure& C, std::ostream* Os) { *Os << C.label; }

class TableOpenFails : public TableTest, public testing::WithParamInterface<OpenFailure> {};

// Gives the question columns less the named one, in the same order; an unknown name would leave
// the list whole.
std::vector<Field> Without(const std::string& Name) {
  std::vector<Field> fields;
  for (const Field& f : kQuestionFields) {
    if (f.Name != Name) fields.push_back(f);
  }
  return fields;
}

// The column keeps its name and place but takes a new type together with the size that goes with
// it, for instance 8 bytes for a Number.
std::vector<Field> Retyped(const std::string& Name, FieldType Type, int Size) {
  std::vector<Field> fields = kQuestionFields;
  for (Field& f : fields) {
    if (f.Name == Name) f = {Name, Type, Size};
  }
  return fields;
}

TEST_P(TableOpenFails, WithAMessageNamingTableAndColumn) {
  const OpenFailure& p = GetParam();
  // The file is written without rows: bindings are checked against the column list, so the
  // mismatch must be found even in an empty table.
  if (!p.fields.empty()) paradox::WriteTable(p.table_name, p.fields, {});
  TTable* table = QuestionTable(p.table_name);
  EXPECT_DATABASE_ERROR(table->SetActive(true), InCurrentFolder(p.message));
  // A failed opening must leave the table closed, with no binding left over from the columns
  // accepted before the refused one.
  EXPECT_FALSE(table->Active());
  EXPECT_TRUE(table->Eof());
  EXPECT_EQ(controle_->AsInteger(), 0);
  // The cases without a file end here, because there is nothing to read in advance.
  if (p.fields.empty()) return;
  // Opened on the table already read, the bindings are refused alike.
  const paradox::Table read = paradox::Table::Open(p.table_name);
  EXPECT_DATABASE_ERROR(table->Open(read), InCurrentFolder(p.message));
  EXPECT_FALSE(table->Active());
  EXPECT_TRUE(table->Eof());
}

TEST_F(TableTest, OpensOnATableAlreadyReadWithoutReadingTheFileAgain) {
  paradox::WriteTable("Kestrova1.db", kQuestionFields,
                      {QuestionRow(1, "Quanto é 2 + 2?"), QuestionRow(2, "Qual é a capital?")});
  const paradox::Table read = paradox::Table::Open("Kestrova1.db");
  // With the file gone, a second read of it would fail, so the success of Open shows that it works
  // from the table handed over.
  fs::remove("Kestrova1.db");
  TTable* table = QuestionTable("Kestrova1.db");
  table->Open(read);
  ASSERT_TRUE(table->Active());
  EXPECT_EQ(ScanControle(table), (std::vector<int>{1, 2}));
  table->First();
  EXPECT_EQ(pergunta_->AsString(), "Quanto é 2 + 2?");
  EXPECT_EQ(num_->AsInteger(), 1);
  // Opening again replaces the rows, whether the table was open or not.
  paradox::WriteTable("Outra.db", kQuestionFields, {QuestionRow(7, "Sete?")});
  // The argument is a temporary that ends with this statement; the scan below works because the
  // TTable keeps its own copy. The file name it was given before plays no part.
  table->Open(paradox::Table::Open("Outra.db"));
  EXPECT_EQ(ScanControle(table), (std::vector<int>{7}));
}

// Cases with an empty column list cover the file name: a missing file, a missing folder and no
// name at all. The others write a table with one column removed or retyped. Number is refused for
// an integer field because only Short, Long and AutoIncrement are accepted. The folder case checks
// that the message names the subfolder with the platform's separator.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableOpenFails,
    testing::Values(
        OpenFailure{"MissingFile",
                    {},
                    "Kestrova1.db",
                    "Não foi possível abrir a tabela \"Kestrova1.db\": o arquivo não existe na "
                    "pasta \"{pasta}\"."},
        OpenFailure{"MissingInAFolderThatIsNotThere",
                    {},
                    "Questionários/Kestrova1.db",
                    "Não foi possível abrir a tabela \"Questionários/Kestrova1.db\": o arquivo não "
                    "existe na pasta \"{pasta}" QUIZ_SEPARADOR "Questionários\"."},
        OpenFailure{"NoNumAlternativas", Without("NumAlternativas"), "Kestrova1.db",
                    "A tabela \"Kestrova1.db\" não tem a coluna \"NumAlternativas\"."},
        OpenFailure{"NoRespostaUser", Without("RespostaUser"), "Orlisk1.DB",
                    "A tabela \"Orlisk1.DB\" não tem a coluna \"RespostaUser\"."},
        OpenFailure{"IntegerBindingOnAlpha", Retyped("Controle", FieldType::Alpha, 4),
                    "Kestrova2.db",
                    "A coluna \"Controle\" da tabela \"Kestrova2.db\" é do tipo Alpha; "
                    "esperava-se um inteiro (Short, Long ou AutoIncrement)."},
        OpenFailure{"IntegerBindingOnNumber", Retyped("NumAlternativas", FieldType::Number, 8),
                    "Kestrova1.db",
                    "A coluna \"NumAlternativas\" da tabela \"Kestrova1.db\" é do tipo Number; "
                    "esperava-se um inteiro (Short, Long ou AutoIncrement)."},
        OpenFailure{"TextBindingOnLong", Retyped("Pergunta", FieldType::Long, 4), "Kestrova1.db",
                    "A coluna \"Pergunta\" da tabela \"Kestrova1.db\" é do tipo Long; "
                    "esperava-se um texto (Alpha)."},
        OpenFailure{"TextBindingOnLogical", Retyped("RespostaUser", FieldType::Logical, 1),
                    "Kestrova1.db",
                    "A coluna \"RespostaUser\" da tabela \"Kestrova1.db\" é do tipo Logical; "
                    "esperava-se um texto (Alpha)."},
        OpenFailure{"EmptyTableName",
                    {},
                    "",
                    "Não foi possível abrir a tabela: o nome do arquivo (TableName) está "
                    "vazio."}),
    [](const auto& info) { return std::string(info.param.label); });

// A replacement of the bank marked in the folder, with its new question
// table beside the old one, and its writer in one of these states.
struct MarkedReplacement {
  const char* label;
  // Killed has a lock file that nobody holds, AtWork has one held by the test itself, and
  // OlderWithoutLock has none, so that nothing tells whether the writer is still there.
  enum Writer { Killed, AtWork, OlderWithoutLock } writer;
  // Whether the opening is expected to enter the wait loop at least once.
  bool waits;
};

void PrintTo(const MarkedReplacement& C, std::ostream* Os) { *Os << C.label; }

class TableDuringAReplacement : public TableTest,
                                public testing::WithParamInterface<MarkedReplacement> {};

// A writer killed mid-replacement leaves its lock file free: the table's new
// content is read at once. One at work (or one that leaves no lock file)
// is waited for a moment; either way the new content is what is read.
TEST_P(TableDuringAReplacement, ReadsTheNewContentWaitingOnlyForAWriterThatMayBeAtWork) {
  const MarkedReplacement& c = GetParam();
  // The old and the new table differ only in the text of Pergunta, so that text alone tells which
  // of the two files was opened.
  paradox::WriteTable("Kestrova1.db", kQuestionFields, {QuestionRow(1, "velha")});
  paradox::WriteTable(".Kestrova1.db.novo", kQuestionFields, {QuestionRow(1, "nova")});
  // The marker names two tables, though only the first has files here; opening that one must not
  // depend on the other.
  folder_.Write(std::string(paradox::kReplacementMarker),
                "troca de tabelas\nKestrova1.db\nKestrova2.db\nfim\n");
  // Optional so that the lock is taken in one case only and then held until the end of the test,
  // across the opening.
  std::optional<paradox::FolderLock> writer;
  if (c.writer == MarkedReplacement::Killed) folder_.Write(std::string(paradox::kLockFile), "");
  if (c.writer == MarkedReplacement::AtWork) writer.emplace(fs::path("."));
  // Taken after the whole setup, lock file included, so that a difference later can come only from
  // the opening.
  const auto before = folder_.Names();

  // The counter belongs to the whole process and other cases raise it too, so only the difference
  // is compared.
  const int waits = vcl::internal::ReplacementWaits();
  TTable* table = QuestionTable("Kestrova1.db");
  table->SetActive(true);
  EXPECT_EQ(pergunta_->AsString(), "nova");
  // One opening adds at most 1 however many 20 ms sleeps it makes. Nothing here removes the
  // marker, so the waiting cases last until the two-second limit and then read the new file.
  EXPECT_EQ(vcl::internal::ReplacementWaits() - waits, c.waits ? 1 : 0);
  EXPECT_EQ(folder_.Names(), before) << "a reader changed the folder";
}

INSTANTIATE_TEST_SUITE_P(
    Writers, TableDuringAReplacement,
    testing::Values(MarkedReplacement{"KilledWriter", MarkedReplacement::Killed, false},
                    MarkedReplacement{"WriterAtWork", MarkedReplacement::AtWork, true},
                    MarkedReplacement{"WriterWithoutLockFile", MarkedReplacement::OlderWithoutLock,
                                      true}),
    [](const testing::TestParamInfo<MarkedReplacement>& I) { return std::string(I.param.label); });

TEST_F(TableTest, FileNameMatchesExactlyAndColumnNamesWithoutRegardToCase) {
  // Written in lower case while the table asks for "Orlisk1.DB", so the two names differ in case
  // alone.
  paradox::WriteTable("orlisk1.db", kQuestionFields, {});
  TTable* table = QuestionTable("Orlisk1.DB");
#ifdef _WIN32
  // Windows matches file names without regard to case: the same name
  // asked for opens the file written in another case.
  table->SetActive(true);
  EXPECT_TRUE(table->Active());
  table->SetActive(false);
#else
  EXPECT_DATABASE_ERROR(table->SetActive(true),
                        InCurrentFolder("Não foi possível abrir a tabela \"Orlisk1.DB\": o arquivo "
                                        "não existe na pasta \"{pasta}\"."));
#endif
  std::vector<Field> fields = kQuestionFields;
  fields[0].Name = "CONTROLE";
  fields[1].Name = "pergunta";
  paradox::WriteTable("Orlisk1.DB", fields, {QuestionRow(7, "Sete")});
  // The same TTable is used after its earlier attempts: each opening looks the columns up afresh,
  // so nothing from before stands in the way.
  table->SetActive(true);
  EXPECT_EQ(controle_->AsInteger(), 7);
  EXPECT_EQ(pergunta_->AsString(), "Sete");
  // The table must be closed before the next attempt, because activating an open table returns at
  // once without reading the file.
  table->SetActive(false);
  // Case is all that may differ: a name with another letter or an extra
  // space is still missing.
  fields[0].Name = "Controle ";
  paradox::WriteTable("Orlisk1.DB", fields, {});
  EXPECT_DATABASE_ERROR(table->SetActive(true),
                        "A tabela \"Orlisk1.DB\" não tem a coluna \"Controle\".");
}

// A column named in the layout binds to the table's column whose name
// differs only in case, in every alphabet of the tables' code pages.
TEST_F(TableTest, ColumnNamesOfEveryAlphabetMatchWithoutRegardToCase) {
  // Bound is the name given to the field, Columns are the names written to the file.
  struct TCase {
    std::string Bound;
    std::vector<std::string> Columns;
    int Expected;  // the column bound, -1 for none
  };
  // The accepted pairs differ only in case, including letters outside ASCII. The refused ones look
  // or sound alike but are not case variants: an accent more, a letter less, "ª" for "a", "SS" for
  // "ß" and "×" for "x". The pair with two columns makes sure that the second can be found as well
  // as the first.
  const std::vector<TCase> cases = {
      {"Situação", {"SITUAÇÃO"}, 0},
      {"ÆØÅ", {"æøå"}, 0},
      {"Œuvre", {"œUVRE"}, 0},
      {"Ÿ", {"ÿ"}, 0},
      {"Łódź", {"ŁÓDŹ"}, 0},
      {"Šťastný", {"ŠŤASTNÝ"}, 0},
      {"Название", {"НАЗВАНИЕ"}, 0},
      {"Ёлка", {"ёЛКА"}, 0},
      {"Ερώτηση", {"ΕΡΏΤΗΣΗ"}, 0},
      {"Λέξις", {"ΛΈΞΙΣ"}, 0},
      {"Controle", {"Pergunta", "cONTROLE"}, 1},
      {"Controle", {"Contrôle"}, -1},
      {"Controle", {"Control"}, -1},
      {"a", {"ª"}, -1},
      {"ß", {"SS"}, -1},
      {"x", {"×"}, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Bound);
    std::vector<Field> fields;
    for (const std::string& name : c.Columns) fields.push_back({name, FieldType::Short, 2});
    paradox::WriteOptions options;
    // Each name must exist in the code page it is stored in: 1252 serves the Western names, 1251
    // the Cyrillic, 1253 the Greek and 1250 the Polish and Czech ones. A new case in another
    // alphabet needs its own line here.
    options.CodePage = 1252;
    if (c.Bound == "Название" || c.Bound == "Ёлка") options.CodePage = 1251;
    if (c.Bound == "Ερώτηση" || c.Bound == "Λέξις") options.CodePage = 1253;
    if (c.Bound == "Łódź" || c.Bound == "Šťastný") options.CodePage = 1250;
    std::vector<Value> row;
    for (std::size_t i = 0; i < c.Columns.size(); ++i) {
      // Column i holds i + 1, so the value read tells which column was bound: for Expected 1 the
      // field must read 2. Starting from 1 keeps the first column apart from the 0 of an unbound
      // field.
      row.push_back(Value::Integer(static_cast<int>(i) + 1));
    }
    paradox::WriteTable("Nomes.db", fields, {row}, options);
    auto* table = new TTable(&owner_);
    table->SetTableName("Nomes.db");
    auto* field = Bind<TIntegerField>(table, c.Bound);
    if (c.Expected < 0) {
      EXPECT_DATABASE_ERROR(table->SetActive(true),
                            "A tabela \"Nomes.db\" não tem a coluna \"" + c.Bound + "\".");
    } else {
      table->SetActive(true);
      EXPECT_EQ(field->AsInteger(), c.Expected + 1);
    }
    // The next case writes the same file and makes its own table. The field stays with owner_, its
    // link to this table cleared by the destructor.
    delete table;
  }
}

// The name exists, so the message must not claim that the file is missing; it says what the name
// stands for instead.
TEST_F(TableTest, DirectoryInsteadOfFileCannotBeRead) {
  fs::create_directory("Kestrova1.db");
  TTable* table = QuestionTable("Kestrova1.db");
  EXPECT_DATABASE_ERROR(table->SetActive(true),
                        "Não foi possível abrir a tabela \"Kestrova1.db\": o nome é de uma pasta "
                        "ou de um dispositivo, não de um arquivo.");
}

TEST_F(TableTest, LinkLoopExistsButCannotBeRead) {
#ifdef _WIN32
  // The skip returns from the test, so the rest is compiled on Windows but does not run there.
  GTEST_SKIP() << "a Windows program may not make symbolic links without privileges";
#endif
  std::error_code made;
  // The link points to its own name: the entry exists, but following it never reaches a file. The
  // overload with an error code lets a system that refuses links skip the test instead of
  // throwing.
  fs::create_symlink("Kestrova1.db", "Kestrova1.db", made);
  if (made) GTEST_SKIP() << "no symbolic links here: " << made.message();
  EXPECT_DATABASE_ERROR(QuestionTable("Kestrova1.db")->SetActive(true),
                        "Não foi possível abrir a tabela \"Kestrova1.db\": o arquivo existe, mas "
                        "não pode ser lido: é um link simbólico que leva de volta a si mesmo.");
}

// The message has two parts: a Portuguese sentence for the user and, after a line break, the
// reader's own reason. The offset in the second is the length of the shortened file, so it is
// computed from bytes rather than written out.
TEST_F(TableTest, DamagedFileIsToldInPortugueseWithTheReadersReasonBelow) {
  paradox::WriteTable("Kestrova1.db", kQuestionFields, {QuestionRow(1, "Q")});
  std::string bytes = folder_.Read("Kestrova1.db");
  bytes.resize(bytes.size() - 1500);  // cuts the only block short of its record
  folder_.Write("Kestrova1.db", bytes);
  EXPECT_DATABASE_ERROR(QuestionTable("Kestrova1.db")->SetActive(true),
                        "A tabela \"Kestrova1.db\" está danificada: o arquivo termina antes do "
                        "bloco 1 (parece ter sido cortado).\nDetalhe técnico: block 1 ends past "
                        "the end of the file (offset " +
                            std::to_string(bytes.size()) + ").");
}

// A fault patched into a good question table and the first line of what the
// user reads; the second line is the reader's own reason.
struct DamageCase {
  const char* label;
  // A plain function pointer, so the lambdas given for it cannot capture anything; each changes
  // the bytes of the file in place.
  void (*patch)(std::string& bytes);
  // The first line of the message only, without the line break or the technical detail.
  const char* sentence;
};

class DamageTest : public TableTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, SaysWhatIsWrongInPortugueseThenTheTechnicalDetail) {
  std::vector<std::vector<Value>> rows;
  for (int n = 1; n <= 20; ++n) rows.push_back(QuestionRow(n, "Pergunta"));
  paradox::WriteOptions small;
  // A block of 1024 bytes less its 6-byte header leaves 1018, room for one record of 771 but not
  // two. The 20 rows therefore take 20 blocks, and the file has 2048 + 20 * 1024 = 22528 bytes,
  // the size one of the cases expects in its message.
  small.BlockSizeKiB = 1;  // one question of 771 bytes per block
  paradox::WriteTable("Orlisk1.DB", kQuestionFields, rows, small);
  std::string bytes = folder_.Read("Orlisk1.DB");
  GetParam().patch(bytes);
  folder_.Write("Orlisk1.DB", bytes);
  // Caught by hand because only the first line is compared exactly; of the second, just the
  // opening words are checked.
  try {
    QuestionTable("Orlisk1.DB")->SetActive(true);
    FAIL() << "the damaged table opened";
  } catch (const EDatabaseError& e) {
    const std::string message = e.Message();
    const std::size_t end = message.find('\n');
    EXPECT_EQ(message.substr(0, end), std::string(GetParam().sentence));
    // Must stop the test here when there is no line break, since the next check counts on from its
    // position. The comparison above copes without one, as substr then takes the whole message.
    ASSERT_NE(end, std::string::npos) << message;
    EXPECT_TRUE(message.substr(end + 1).starts_with("Detalhe técnico: ")) << message;
  }
}

// The offset of block 1. With blocks of 1 KiB, block 2 starts at 2048 + 1024 = 3072.
constexpr std::size_t kFirstBlock = 2048;  // header of one 2 KiB unit

// Each case spoils a few bytes and leaves the rest valid, so that one fault alone is reported.
// ChainLoops writes 1 at the start of block 2, where the number of the next block stands, and so
// sends the chain back to block 1. HeaderClaimedBeyondTheFile sets two bytes to 0xFF, which read
// together give 65535. UnknownFieldType changes the type byte of the first column.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamageTest,
    testing::Values(
        DamageCase{"RecordSizeZero", [](std::string& b) { b[0] = b[1] = 0; },
                   "A tabela \"Orlisk1.DB\" está danificada: o tamanho do registro no cabeçalho "
                   "é 0."},
        DamageCase{"ChainLoops", [](std::string& b) { b[kFirstBlock + 1024] = 1; },
                   "A tabela \"Orlisk1.DB\" está danificada: a sequência de blocos volta ao "
                   "bloco 1."},
        DamageCase{"VersionSays3xOverA7xLayout", [](std::string& b) { b[0x39] = 3; },
                   "A tabela \"Orlisk1.DB\" está danificada: a versão que o cabeçalho indica "
                   "(Paradox 3.x) e a disposição do cabeçalho (Paradox 4.x ou posterior) não "
                   "combinam."},
        DamageCase{"RecordsClaimedBeyondTheFile",
                   [](std::string& b) {
                     b[0x0C] = b[0x0D] = static_cast<char>(0xFF);  // 65535 blocks
                     // Low byte first, 0xE8 and 0x03 make 0x03E8 = 1000. The file has 20 blocks
                     // with room for one record each, hence the 20 in the message.
                     b[6] = static_cast<char>(0xE8);  // 1000 records
                     b[7] = 0x03;
                   },
                   "A tabela \"Orlisk1.DB\" está danificada: o cabeçalho conta 1000 registros, "
                   "mas o arquivo só tem lugar para 20."},
        DamageCase{"HeaderClaimedBeyondTheFile",
                   [](std::string& b) { b[2] = b[3] = static_cast<char>(0xFF); },
                   "A tabela \"Orlisk1.DB\" está danificada: o arquivo termina antes do fim do "
                   "cabeçalho (o cabeçalho declara 65535 bytes, o arquivo tem 22528)."},
        DamageCase{"UnknownFieldType", [](std::string& b) { b[0x78] = 0x07; },
                   "A tabela \"Orlisk1.DB\" tem um formato que este programa não lê: a coluna 1 "
                   "é de um tipo desconhecido (0x07)."},
        DamageCase{"IndexFile", [](std::string& b) { b[4] = 1; },
                   "A tabela \"Orlisk1.DB\" tem um formato que este programa não lê: o arquivo "
                   "não é uma tabela de dados, mas um arquivo auxiliar do Paradox (tipo 1), como "
                   "um índice."}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(TableErrorMessage, EveryReaderFaultHasAPortugueseSentence) {
  // Four sample values to fill the places in the sentences; a fault whose sentence needs more than
  // these would show up as a question mark below.
  const std::vector<std::string> values = {"Sugestao", "3", "7", "9"};
  // Walks the enumeration by number, so it relies on the faults being consecutive and on these two
  // being the first and the last. A fault added after the last one is tested only if this bound
  // moves with it.
  for (int kind = static_cast<int>(paradox::Fault::FileMissing);
       kind <= static_cast<int>(paradox::Fault::BlobEntryOutOfRange); ++kind) {
    const auto fault = static_cast<paradox::Fault>(kind);
    const std::string message =
        vcl::TableErrorMessage("Kestrova1.db", paradox::CorruptError("Kestrova1.db", fault, values,
                                                                     "reason", 12));
    SCOPED_TRACE(message);
    EXPECT_NE(message.find("\"Kestrova1.db\""), std::string::npos);
    EXPECT_EQ(message.find("não pode ser lida."), std::string::npos) << "the generic sentence";
    EXPECT_EQ(message.find('?'), std::string::npos) << "a value the sentence lacks";
  }
}

// Failures that do not come from the reader still name the table. Lack of memory has its own
// sentence; an error without one is called unexpected and its what() text follows as the technical
// detail.
TEST(TableErrorMessage, AnyOtherFailureNamesTheFileInPortuguese) {
  EXPECT_EQ(vcl::TableErrorMessage("Orlisk2.db", std::bad_alloc()),
            "Não foi possível abrir a tabela \"Orlisk2.db\": não há memória suficiente.");
  // The wording of what() differs between standard libraries, so the expected text is taken from
  // an identical exception.
  EXPECT_EQ(vcl::TableErrorMessage(
                "Orlisk2.db", fs::filesystem_error("status", std::make_error_code(std::errc::io_error))),
            "Não foi possível abrir a tabela \"Orlisk2.db\": erro inesperado.\nDetalhe técnico: " +
                std::string(fs::filesystem_error("status", std::make_error_code(std::errc::io_error))
                                .what()) +
                ".");
}

TEST_F(TableTest, PasswordAndUnsupportedCodePageAreNamed) {
  paradox::WriteTable("Senha.db", kQuestionFields, {});
  std::string bytes = folder_.Read("Senha.db");
  // Only this header byte changes and the records stay readable, so the refusal must come from the
  // header alone.
  bytes[0x5C] = 0x2A;
  folder_.Write("Senha.db", bytes);
  EXPECT_DATABASE_ERROR(QuestionTable("Senha.db")->SetActive(true),
                        "A tabela \"Senha.db\" é protegida por senha.");

  paradox::WriteTable("Estranha.db", kQuestionFields, {});
  bytes = folder_.Read("Estranha.db");
  // The two bytes of the code page in the header are replaced by 999, which the message must
  // repeat.
  PutU16(bytes, 0x6A, 999);
  folder_.Write("Estranha.db", bytes);
  EXPECT_DATABASE_ERROR(
      QuestionTable("Estranha.db")->SetActive(true),
      "A tabela \"Estranha.db\" usa a página de código 999, que não é suportada.");
}

// Being open and having a current row are separate things: this table is active and at its end at
// the same time, and moving in either way changes neither.
TEST_F(TableTest, EmptyTableIsAtEofAtOnce) {
  paradox::WriteTable("Vazia.db", kQuestionFields, {});
  TTable* table = QuestionTable("Vazia.db");
  table->SetActive(true);
  EXPECT_TRUE(table->Active());
  EXPECT_TRUE(table->Eof());
  table->First();
  EXPECT_TRUE(table->Eof());
  table->Next();
  EXPECT_TRUE(table->Eof());
  EXPECT_EQ(controle_->AsInteger(), 0);
  EXPECT_EQ(pergunta_->AsString(), "");
}

// A blank cannot be told from a stored zero or an empty text through the fields. The second row
// makes sure that the blanks of the first do not carry over and that a negative number keeps its
// sign.
TEST_F(TableTest, BlankValuesReadAsZeroAndEmptyText) {
  paradox::WriteTable("Branco.db", kQuestionFields,
                      {{Value::Blank(), Value::Blank(), Value::Blank(), Value::Blank(),
                        Value::Blank(), Value::Blank(), Value::Blank()},
                       QuestionRow(-7, "")});
  TTable* table = QuestionTable("Branco.db");
  table->SetActive(true);
  EXPECT_EQ(controle_->AsInteger(), 0);
  EXPECT_EQ(num_->AsInteger(), 0);
  EXPECT_EQ(pergunta_->AsString(), "");
  EXPECT_EQ(sugestao_->AsString(), "");
  table->Next();
  EXPECT_EQ(controle_->AsInteger(), -7);
  EXPECT_EQ(pergunta_->AsString(), "");
  EXPECT_EQ(sugestao_->AsString(), "Revise o capítulo -7");
}

TEST_F(TableTest, KeyedTableYieldsKeyOrder) {
  paradox::WriteOptions keyed;
  keyed.Keyed = true;
  std::vector<std::vector<Value>> rows;
  // The rows are handed over out of order on purpose, so that the ascending scan below cannot
  // simply repeat the order of writing.
  for (int n : {30, 4, 17, 1, 22}) rows.push_back(QuestionRow(n, "Q" + std::to_string(n)));
  paradox::WriteTable("Kestrova1.db", kQuestionFields, rows, keyed);
  TTable* table = QuestionTable("Kestrova1.db");
  table->SetActive(true);
  EXPECT_EQ(ScanControle(table), (std::vector<int>{1, 4, 17, 22, 30}));
}

TEST_F(TableTest, RowsComeInBlockChainOrderNotFileOrder) {
  // The filler makes a record of 4 + 250 = 254 bytes. A 1 KiB block has 1018 bytes for records,
  // enough for four, so the 12 rows fill three blocks: 1 to 4, 5 to 8 and 9 to 12.
  const std::vector<Field> fields = {{"Controle", FieldType::Long, 4},
                                     {"Filler", FieldType::Alpha, 250}};
  std::vector<std::vector<Value>> rows;
  for (int n = 1; n <= 12; ++n) rows.push_back({Value::Integer(n), Value::Text("x")});
  paradox::WriteOptions options;
  options.BlockSizeKiB = 1;  // 4 records of 254 bytes per block: blocks 1, 2, 3
  paradox::WriteTable("Cadeia.db", fields, rows, options);
  std::string bytes = folder_.Read("Cadeia.db");
  const std::size_t header = 2048;
  // Blocks are counted from 1 and follow the header: block 1 starts at 2048, block 3 at 2048 + 2 *
  // 1024 = 4096.
  auto block = [&](unsigned n) { return header + (n - 1) * 1024; };
  // Chain 1 -> 3 -> 2, last block 2.
  PutU16(bytes, block(1), 3);
  // A block starts with the number of the next block, then two bytes later that of the previous
  // one. Both directions are rewritten so that the chain stays consistent.
  PutU16(bytes, block(3), 2);
  PutU16(bytes, block(3) + 2, 1);
  // A next block of 0 ends the chain.
  PutU16(bytes, block(2), 0);
  PutU16(bytes, block(2) + 2, 3);
  // The header names the last block too and has to agree with the new end of the chain.
  PutU16(bytes, 0x10, 2);
  folder_.Write("Cadeia.db", bytes);

  auto* table = new TTable(&owner_);
  table->SetTableName("Cadeia.db");
  controle_ = Bind<TIntegerField>(table, "Controle");
  table->SetActive(true);
  // The rows of block 3, 9 to 12, come between those of blocks 1 and 2; reading in file order
  // would give 1 to 12.
  EXPECT_EQ(ScanControle(table), (std::vector<int>{1, 2, 3, 4, 9, 10, 11, 12, 5, 6, 7, 8}));
}

TEST_F(TableTest, EveryIntegerTypeBindsAndTextsAreDecodedFromTheCodePage) {
  const std::vector<Field> fields = {{"A", FieldType::Short, 2},
                                     {"B", FieldType::Long, 4},
                                     {"C", FieldType::AutoIncrement, 4},
                                     {"Texto", FieldType::Alpha, 20}};
  paradox::WriteOptions dos;
  // In code page 850 the accented letters have other bytes than in the UTF-8 of this source, so
  // the text compares equal only if it was really converted.
  dos.CodePage = 850;
  dos.Version = 4;
  paradox::WriteTable("Tipos.db", fields,
                      {{Value::Integer(-32767), Value::Integer(-2147483647),
                        Value::Integer(2147483647), Value::Text("Ação à vista")}},
                      dos);
  auto* table = new TTable(&owner_);
  table->SetTableName("Tipos.db");
  auto* a = Bind<TIntegerField>(table, "A");
  auto* b = Bind<TIntegerField>(table, "B");
  auto* c = Bind<TIntegerField>(table, "C");
  auto* text = Bind<TStringField>(table, "Texto");
  table->SetActive(true);
  EXPECT_EQ(a->AsInteger(), -32767);
  EXPECT_EQ(b->AsInteger(), -2147483647);
  EXPECT_EQ(c->AsInteger(), 2147483647);
  EXPECT_EQ(text->AsString(), "Ação à vista");
}

TEST_F(TableTest, ActiveTwiceKeepsThePositionAndRowsStayInMemory) {
  paradox::WriteTable("Kestrova1.db", kQuestionFields,
                      {QuestionRow(1, "um"), QuestionRow(2, "dois"), QuestionRow(3, "três")});
  TTable* table = QuestionTable("Kestrova1.db");
  table->SetActive(true);
  table->Next();
  // From here on a read of the file would fail, so the checks that follow pass only if the rows
  // are in memory and the second activation does nothing.
  fs::remove("Kestrova1.db");
  table->SetActive(true);
  EXPECT_EQ(controle_->AsInteger(), 2) << "opening an open table changes nothing";
  EXPECT_EQ(ScanControle(table), (std::vector<int>{1, 2, 3})) << "a scan reads no file";
  table->First();
  EXPECT_EQ(pergunta_->AsString(), "um");

  table->SetActive(false);
  EXPECT_FALSE(table->Active());
  EXPECT_TRUE(table->Eof());
  EXPECT_EQ(controle_->AsInteger(), 0);
  // Moving in a closed table is an error that names the operation, whereas Eof and the fields
  // above answer quietly.
  EXPECT_DATABASE_ERROR(table->First(), "A tabela \"Kestrova1.db\" está fechada (First).");
  EXPECT_DATABASE_ERROR(table->Next(), "A tabela \"Kestrova1.db\" está fechada (Next).");
  // Closing let go of the rows, so this opening needs the file again and finds it gone.
  EXPECT_DATABASE_ERROR(table->SetActive(true),
                        InCurrentFolder("Não foi possível abrir a tabela \"Kestrova1.db\": o arquivo "
                                        "não existe na pasta \"{pasta}\"."));
}

TEST_F(TableTest, UnboundColumnsAreNeverDecoded) {
  // A Memo column whose blob lives in a .MB that is missing: reading it would
  // fail, so a scan that succeeds has not touched it.
  const std::vector<Field> fields = {{"Controle", FieldType::Short, 2},
                                     {"Notas", FieldType::Alpha, 20}};
  std::vector<std::vector<Value>> rows;
  for (int n = 1; n <= 3; ++n)
    rows.push_back({Value::Integer(n), Value::Text(std::string(20, 'x'))});
  paradox::WriteTable("Memo.db", fields, rows);
  std::string bytes = folder_.Read("Memo.db");
  // The column list starts at 0x78 with two bytes per column, type and size, so the second
  // column's type is at 0x78 + 2. The size of 20 stays: 10 bytes of leader and 10 of descriptor.
  bytes[0x78 + 2] = static_cast<char>(FieldType::Memo);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    // Blob descriptor after a 10-byte leader: offset 0x100 | index 1, length 64, modification 1.
    const std::size_t descriptor = 2048 + 6 + row * 22 + 2 + 10;
    const char blob[10] = {0x01, 0x01, 0, 0, 0x40, 0, 0, 0, 0x01, 0};
    bytes.replace(descriptor, 10, blob, 10);
  }
  folder_.Write("Memo.db", bytes);
  // Opening succeeds even so, because the blob is looked for only when the value itself is asked
  // for.
  const paradox::Table raw = paradox::Table::Open("Memo.db");
  ASSERT_EQ(raw.Fields()[1].Type, FieldType::Memo);
  EXPECT_THROW(raw.Get(0, 1), paradox::Error) << "the fixture's memo must be unreadable";

  auto* table = new TTable(&owner_);
  table->SetTableName("Memo.db");
  controle_ = Bind<TIntegerField>(table, "Controle");
  table->SetActive(true);
  EXPECT_EQ(ScanControle(table), (std::vector<int>{1, 2, 3}));
}

TEST_F(TableTest, BindingToAnOpenTableChecksAtOnce) {
  paradox::WriteTable("Kestrova2.db",
                      {{"Controle", FieldType::Short, 2}, {"Descricao", FieldType::Alpha, 255}},
                      {{Value::Integer(5), Value::Text("Cinco")}});
  auto* table = new TTable(&owner_);
  table->SetTableName("Kestrova2.db");
  // Opening without any field is allowed; the columns are then checked as fields arrive.
  table->SetActive(true);
  auto* text = new TStringField(&owner_);
  text->SetFieldName("Descricao");
  // The text can be read right after this call, with no need to open the table again.
  text->SetDataSet(table);
  EXPECT_EQ(text->AsString(), "Cinco");
  auto* wrong = new TIntegerField(&owner_);
  wrong->SetFieldName("Descricao");
  EXPECT_DATABASE_ERROR(wrong->SetDataSet(table),
                        "A coluna \"Descricao\" da tabela \"Kestrova2.db\" é do tipo Alpha; "
                        "esperava-se um inteiro (Short, Long ou AutoIncrement).");
  // The refusal came before either side recorded the link, so the field has no table and the table
  // lists only the field that was accepted.
  EXPECT_EQ(wrong->DataSet(), nullptr);
  EXPECT_EQ(table->FieldCount(), 1);
  EXPECT_EQ(table->Fields(0), text);
}

TEST_F(TableTest, FieldsAndTablesMayBeDestroyedInEitherOrder) {
  paradox::WriteTable("Kestrova1.db", kQuestionFields, {QuestionRow(1, "Q")});
  {
    // Neither object has an owner, which leaves the order of destruction to the test: the table
    // goes first in this block, the field in the next.
    auto table = std::make_unique<TTable>(nullptr);
    table->SetTableName("Kestrova1.db");
    auto field = std::make_unique<TIntegerField>(nullptr);
    field->SetFieldName("Controle");
    field->SetDataSet(table.get());
    table->SetActive(true);
    EXPECT_EQ(field->AsInteger(), 1);
    // The field must forget the table here; otherwise its own destructor would later call into an
    // object that no longer exists.
    table.reset();
    EXPECT_EQ(field->DataSet(), nullptr);
    EXPECT_EQ(field->AsInteger(), 0);
  }
  {
    auto table = std::make_unique<TTable>(nullptr);
    table->SetTableName("Kestrova1.db");
    auto field = std::make_unique<TIntegerField>(nullptr);
    field->SetFieldName("Controle");
    field->SetDataSet(table.get());
    EXPECT_EQ(table->FieldCount(), 1);
    field.reset();
    EXPECT_EQ(table->FieldCount(), 0);
    // The opening goes through the list of fields, so it would touch the destroyed one if that had
    // not removed itself.
    table->SetActive(true);
    EXPECT_FALSE(table->Eof());
  }
}

// The layout reader's calls, in its order, through the class registry.
class TableStreaming : public TableTest {
 protected:
  // Kind says which member holds the value, so it has to be set along with that member.
  static vcl::TPropertyValue Text(const std::string& S) {
    vcl::TPropertyValue v;
    v.Kind = vcl::TPropertyValue::TKind::String;
    v.Text = S;
    return v;
  }
  static vcl::TPropertyValue Boolean(bool B) {
    vcl::TPropertyValue v;
    v.Kind = vcl::TPropertyValue::TKind::Boolean;
    v.Boolean = B;
    return v;
  }
  static vcl::TPropertyValue Integer(int I) {
    vcl::TPropertyValue v;
    v.Kind = vcl::TPropertyValue::TKind::Integer;
    v.Integer = I;
    return v;
  }

  // Makes a table with two fields as the layout would, but leaves the call to the table's Loaded
  // to the test, which can then look at the state before and after it.
  TTable* LoadTable(const std::string& Name, bool Active) {
    vcl::RegisterDBClasses();
    auto* table = dynamic_cast<TTable*>(vcl::CreateComponent("TTable", &owner_));
    EXPECT_NE(table, nullptr);
    table->SetName("QuestionTable");
    table->ReadProperty("TableName", Text(Name));
    // Comes before the fields exist, which is why the table may only take note of it.
    table->ReadProperty("Active", Boolean(Active));
    auto* controle = vcl::CreateComponent("TIntegerField", &owner_);
    // The parent is set while the field has no name yet. This works because the table is still
    // closed and looks no column up.
    controle->SetParentComponent(table);
    controle->ReadProperty("FieldName", Text("Controle"));
    controle->Loaded();
    auto* pergunta = vcl::CreateComponent("TStringField", &owner_);
    pergunta->SetParentComponent(table);
    pergunta->ReadProperty("FieldName", Text("Pergunta"));
    pergunta->ReadProperty("Size", Integer(255));
    pergunta->Loaded();
    controle_ = dynamic_cast<TIntegerField*>(controle);
    pergunta_ = dynamic_cast<TStringField*>(pergunta);
    return table;
  }
};

TEST_F(TableStreaming, ActiveInTheLayoutOpensInLoaded) {
  paradox::WriteTable("Orlisk1.DB", kQuestionFields, {QuestionRow(9, "Nove")});
  TTable* table = LoadTable("Orlisk1.DB", true);
  ASSERT_NE(controle_, nullptr);
  ASSERT_NE(pergunta_, nullptr);
  EXPECT_EQ(table->TableName(), "Orlisk1.DB");
  EXPECT_EQ(controle_->DataSet(), table);
  EXPECT_EQ(controle_->FieldName(), "Controle");
  EXPECT_EQ(pergunta_->Size(), 255);
  EXPECT_EQ(table->FieldCount(), 2);
  // The property was read as true, yet the fields are attached and the table is still closed.
  EXPECT_FALSE(table->Active()) << "nothing opens before Loaded";
  // By now the name and both fields are in place, so the opening can check and bind them together.
  table->Loaded();
  ASSERT_TRUE(table->Active());
  EXPECT_EQ(controle_->AsInteger(), 9);
  EXPECT_EQ(pergunta_->AsString(), "Nove");
}

// With Active false, Loaded does nothing, and the table can still be opened by hand later with the
// bindings from the layout.
TEST_F(TableStreaming, InactiveInTheLayoutStaysClosed) {
  paradox::WriteTable("Kestrova1.db", kQuestionFields, {QuestionRow(1, "Um")});
  TTable* table = LoadTable("Kestrova1.db", false);
  table->Loaded();
  EXPECT_FALSE(table->Active());
  table->SetActive(true);
  EXPECT_EQ(pergunta_->AsString(), "Um");
}

TEST_F(TableStreaming, ActiveTableWithoutItsFileFailsInLoaded) {
  // No file is written. Reading the properties must still succeed, so that the failure comes out
  // of Loaded with the usual message.
  TTable* table = LoadTable("Orlisk1.DB", true);
  EXPECT_DATABASE_ERROR(table->Loaded(),
                        InCurrentFolder("Não foi possível abrir a tabela \"Orlisk1.DB\": o arquivo "
                                        "não existe na pasta \"{pasta}\"."));
}

TEST_F(TableStreaming, UnknownPropertiesWrongKindsAndParentsAreReadErrors) {
  TTable* table = LoadTable("X.db", false);
  // The table does not know this name and passes it to TComponent, which refuses it.
  EXPECT_THROW(table->ReadProperty("DatabaseName", Text("DBDEMOS")), vcl::EReadError);
  EXPECT_THROW(table->ReadProperty("Active", Text("True")), vcl::EReadError);
  EXPECT_THROW(table->ReadProperty("TableName", Integer(1)), vcl::EReadError);
  // Size belongs to TStringField alone; an integer field hands it down to TComponent, where it is
  // refused like an unknown name.
  EXPECT_THROW(controle_->ReadProperty("Size", Integer(4)), vcl::EReadError);
  EXPECT_THROW(pergunta_->ReadProperty("Size", Text("4")), vcl::EReadError);
  EXPECT_THROW(pergunta_->ReadProperty("DisplayLabel", Text("P")), vcl::EReadError);
  // The owner is not a TTable, so the call goes to TComponent, which throws before SetDataSet is
  // reached.
  EXPECT_THROW(controle_->SetParentComponent(&owner_), vcl::EReadError);
  EXPECT_EQ(controle_->DataSet(), table) << "a refused parent leaves the binding alone";
}

}  // namespace
