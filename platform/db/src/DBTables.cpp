// SPDX-License-Identifier: MIT
// TTable and its column bindings over the Paradox reader.
#include "vcl/DBTables.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "paradox/Error.h"
#include "paradox/FolderLock.h"
#include "paradox/Reader.h"
#include "paradox/Replace.h"
#include "paradox/System.h"

namespace vcl {

// The whole table is held in memory: created by Open and released on closing, on a failed opening
// or with the TTable.
struct TTable::Rows {
  paradox::Table Data;
};

namespace {

std::string Quoted(const std::string& Text) { return "\"" + Text + "\""; }

bool IsIntegerType(paradox::FieldType Type) {
  return Type == paradox::FieldType::Short || Type == paradox::FieldType::Long ||
         Type == paradox::FieldType::AutoIncrement;
}

// Counts openings that had to wait, not the sleeps each one makes.
std::atomic<int> replacement_waits{0};

// Whether the writer of a replacement marked in the folder may still be at
// work: its lock is held, or (a lock file missing or unreadable, as an older
// writer leaves it) nothing tells.
bool WriterMayBeAtWork(const std::filesystem::path& Table) {
  // A bare name such as "Kestrova1.db" has no parent path, so its folder is the current one.
  std::filesystem::path folder = Table.parent_path();
  if (folder.empty()) folder = ".";
  return paradox::FolderLockState(folder) != paradox::LockState::Free;
}

// Opens a table that a replacement of the bank may be moving: while one is
// marked under way in its folder by a writer still at work, waits a moment
// for it to end, then reads the table's new content (which the marker
// guarantees is whole), so that a program starting meanwhile sees the old
// pair or the new one, never a mix or a missing table. A marker whose writer
// was killed is read at once.
paradox::Table OpenTable(const std::string& Name) {
  const std::filesystem::path path = paradox::FilePath(Name);
  // The steady clock keeps the two-second limit unaffected by changes to the system time. Once it
  // passes, the table is read even if the marker is still there.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  bool waited = false;
  while (paradox::ReplacementUnderWay(path) && WriterMayBeAtWork(path) &&
         std::chrono::steady_clock::now() < deadline) {
    if (!waited) ++replacement_waits;
    waited = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Asked after the wait, since the answer may have changed meanwhile. A pending path equal to the
  // table's own needs no detour and falls through to the plain opening.
  if (const std::optional<std::filesystem::path> pending = paradox::PendingReplacement(path)) {
    if (*pending != path) {
      try {
        paradox::Table fresh = paradox::Table::Open(paradox::Utf8Of(*pending));
        return fresh;
      } catch (const paradox::IoError& e) {
        // Moved into place meanwhile: the table itself is new now.
        if (e.fault() != paradox::Fault::FileMissing) throw;
      }
    }
  }
  try {
    return paradox::Table::Open(Name);
  } catch (const paradox::IoError& e) {
    // A table missing while the marker stands may be in the middle of the move, so the user is
    // told to try again; other failures keep their own reason.
    if (e.fault() == paradox::Fault::FileMissing && paradox::ReplacementUnderWay(path)) {
      throw EDatabaseError("Não foi possível abrir a tabela " + Quoted(Name) +
                           ": o banco desta pasta está sendo trocado; tente de novo em instantes.");
    }
    throw;
  }
}

}  // namespace

TField::~TField() { SetDataSet(nullptr); }

void TField::SetDataSet(TTable* Table) {
  if (Table == data_set_) return;
  // Binding to an open table comes first because it may throw, and the field must then keep its
  // old table, with the field lists of both tables unchanged.
  if (Table != nullptr && Table->Active()) Table->Bind(this);
  if (data_set_ != nullptr) data_set_->RemoveField(this);
  data_set_ = Table;
  if (data_set_ != nullptr) {
    data_set_->AddField(this);
  } else {
    column_ = -1;
  }
}

void TField::SetParentComponent(TComponent* Parent) {
  auto* table = dynamic_cast<TTable*>(Parent);
  if (table == nullptr) {
    TComponent::SetParentComponent(Parent);
    return;
  }
  SetDataSet(table);
}

void TField::ReadProperty(const std::string& Property, const TPropertyValue& Value) {
  if (Property == "FieldName") {
    SetFieldName(Value.AsString(Property));
  } else {
    TComponent::ReadProperty(Property, Value);
  }
}

void TStringField::ReadProperty(const std::string& Property, const TPropertyValue& Value) {
  if (Property == "Size") {
    size_ = Value.AsInteger(Property);
  } else {
    TField::ReadProperty(Property, Value);
  }
}

std::string TStringField::AsString() const {
  const TTable* table = DataSet();
  // Text is decoded from the current row on each call, unlike integers, whose column Bind copies
  // out beforehand.
  if (table == nullptr || column_ < 0 || table->Eof()) return {};
  return table->rows_->Data.GetText(table->position_, column_);
}

TTable::TTable(TComponent* AOwner) : TComponent(AOwner) {}

TTable::~TTable() {
  rows_.reset();
  row_count_ = 0;
  // Fields may outlive the table. Their links are cleared directly because SetDataSet would call
  // RemoveField and change fields_ during this loop.
  for (TField* field : fields_) {
    field->data_set_ = nullptr;
    field->column_ = -1;
  }
}

void TTable::Bind(TField* Field) const {
  const paradox::Table& data = rows_->Data;
  const int column = data.FieldIndexIgnoringCase(Field->FieldName());
  if (column < 0) {
    throw EDatabaseError("A tabela " + Quoted(table_name_) + " não tem a coluna " +
                         Quoted(Field->FieldName()) + ".");
  }
  const paradox::FieldType type = data.Fields()[column].Type;
  const std::string found = "A coluna " + Quoted(Field->FieldName()) + " da tabela " +
                            Quoted(table_name_) + " é do tipo " + paradox::TypeName(type) +
                            "; esperava-se ";
  if (dynamic_cast<const TIntegerField*>(Field) != nullptr) {
    if (!IsIntegerType(type))
      throw EDatabaseError(found + "um inteiro (Short, Long ou AutoIncrement).");
  } else if (dynamic_cast<const TStringField*>(Field) != nullptr) {
    if (type != paradox::FieldType::Alpha) throw EDatabaseError(found + "um texto (Alpha).");
  } else {
    throw EDatabaseError("A coluna " + Quoted(Field->FieldName()) + " da tabela " +
                         Quoted(table_name_) + " tem uma ligação de classe desconhecida (" +
                         Field->ClassName() + ").");
  }
  // Reached only after the name and type are accepted, so a refused field keeps the column it had.
  Field->column_ = column;
  if (auto* integer = dynamic_cast<TIntegerField*>(Field)) {
    integer->values_.resize(data.RowCount());
    data.GetIntegers(column, integer->values_.data());
  }
}

void TTable::SetActive(bool Value) {
  // Opening an open table keeps its rows and position and does not touch the file.
  if (Value == Active()) return;
  if (!Value) {
    rows_.reset();
    row_count_ = 0;
    for (TField* field : fields_) {
      field->column_ = -1;
      if (auto* integer = dynamic_cast<TIntegerField*>(field)) integer->values_.clear();
    }
    position_ = 0;
    return;
  }
  if (table_name_.empty()) {
    throw EDatabaseError(
        "Não foi possível abrir a tabela: o nome do arquivo (TableName) está vazio.");
  }
  // The lambda gives data its value in one step while the call to FailOpening stays inside a catch
  // handler, which its rethrow needs.
  paradox::Table data = [this] {
    try {
      return OpenTable(table_name_);
    } catch (...) {
      FailOpening();
    }
  }();
  Open(data);
}

void TTable::Open(const paradox::Table& Data) {
  // Closing first means that a failed Open leaves the table closed rather than on its former rows.
  SetActive(false);
  try {
    rows_.reset(new Rows{Data});
    for (TField* field : fields_) Bind(field);
  } catch (...) {
    FailOpening();
  }
  row_count_ = rows_->Data.RowCount();
  position_ = 0;
}

void TTable::FailOpening() {
  rows_.reset();
  row_count_ = 0;
  // Bindings made before the one that failed are undone too.
  for (TField* field : fields_) field->column_ = -1;
  try {
    // Rethrows the exception being handled, so this method must be called from a catch block;
    // without one the program would terminate. EDatabaseError passes unchanged, and other standard
    // exceptions are turned into one.
    throw;
  } catch (const EDatabaseError&) {
    throw;
  } catch (const std::exception& error) {
    throw EDatabaseError(TableErrorMessage(table_name_, error));
  }
}

void TTable::NotOpen(const char* Operation) const {
  throw EDatabaseError("A tabela " + Quoted(table_name_) + " está fechada (" + Operation + ").");
}

void TTable::ReadProperty(const std::string& Property, const TPropertyValue& Value) {
  if (Property == "TableName") {
    SetTableName(Value.AsString(Property));
  } else if (Property == "Active") {
    // Only remembered here: the table name and the fields may still have to be read, so the
    // opening waits for Loaded.
    active_in_layout_ = Value.AsBoolean(Property);
  } else {
    TComponent::ReadProperty(Property, Value);
  }
}

void TTable::Loaded() {
  if (active_in_layout_) SetActive(true);
}

void TTable::AddField(TField* Field) {
  // The check keeps a field from being listed, and so bound, twice.
  if (std::find(fields_.begin(), fields_.end(), Field) == fields_.end()) fields_.push_back(Field);
}

void TTable::RemoveField(TField* Field) {
  fields_.erase(std::remove(fields_.begin(), fields_.end(), Field), fields_.end());
}

// These are the names by which CreateComponent makes the objects.
void RegisterDBClasses() {
  RegisterClass<TTable>("TTable");
  RegisterClass<TIntegerField>("TIntegerField");
  RegisterClass<TStringField>("TStringField");
}

namespace internal {
int ReplacementWaits() { return replacement_waits.load(); }
}  // namespace internal

}  // namespace vcl
