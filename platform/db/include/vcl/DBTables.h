// SPDX-License-Identifier: MIT
// Table components over the Paradox reader: TTable and its column bindings
// TIntegerField and TStringField, as a form's layout declares them.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

namespace paradox {
class Error;
class Table;
}

namespace vcl {

class TTable;

// A table that cannot be opened or read. The message is Portuguese, for the
// user, and names the table file and, where it applies, the column, the type
// expected and the type found.
class EDatabaseError : public Exception {
 public:
  using Exception::Exception;
};

// The user's message for a table file that the reader refused. Every
// message has the same shape: a Portuguese sentence that names the file and
// says what is wrong in plain words; then, when the fault lies inside the
// file or the system gave its own reason, a second line "Detalhe técnico:"
// with the reader's English reason and the byte offset, for whoever repairs
// the file. TableName is the name as the user gave it.
std::string TableErrorMessage(const std::string& TableName, const paradox::Error& Error);
// The same for any exception met while opening a table: the reader's errors
// as above; out of memory and anything else as a Portuguese sentence naming
// the file.
std::string TableErrorMessage(const std::string& TableName, const std::exception& Error);
// Why a file of any kind could not be opened or read, in the words of the
// messages above and without the file's name, e.g. "o arquivo existe, mas não
// há permissão para lê-lo". For the reader's faults of opening and reading.
std::string FileErrorCause(const paradox::Error& Error);

// A column binding: reads one column of its table's current row. Declared in
// the layout inside its table; FieldName names the column.
class TField : public TComponent {
 public:
  using TComponent::TComponent;
  // Leaves its table, if any.
  ~TField() override;

  const std::string& FieldName() const { return field_name_; }
  void SetFieldName(std::string Name) { field_name_ = std::move(Name); }
  TTable* DataSet() const { return data_set_; }
  // Binds the field to Table (null unbinds it). Binding to an open table
  // checks the column at once and throws EDatabaseError, leaving it unbound.
  void SetDataSet(TTable* Table);

  // A field nested in a table in the layout binds to it; any other parent is
  // refused with EReadError.
  void SetParentComponent(TComponent* Parent) override;
  // Reads FieldName; other properties throw EReadError.
  void ReadProperty(const std::string& Property, const TPropertyValue& Value) override;

 protected:
  // Column index in the open table, set when the table opens.
  int column_ = -1;
  friend class TTable;

 private:
  std::string field_name_;
  TTable* data_set_ = nullptr;
};

// Binds a Short, Long or AutoIncrement column.
class TIntegerField : public TField {
 public:
  using TField::TField;
  std::string ClassName() const override { return "TIntegerField"; }

  // The current row's value; 0 when blank or when there is no current row.
  int AsInteger() const;

 private:
  friend class TTable;
  // The column's values, row by row, read once when the table opens: the
  // set-up scans whole tables by this column, and a compact array keeps a
  // scan within the cache.
  std::vector<int> values_;
};

// Binds an Alpha column. Size is the width the layout declares.
class TStringField : public TField {
 public:
  using TField::TField;
  std::string ClassName() const override { return "TStringField"; }

  int Size() const { return size_; }
  // Reads Size and the properties of TField; others throw EReadError.
  void ReadProperty(const std::string& Property, const TPropertyValue& Value) override;

  // The current row's value as UTF-8; empty when blank or when there is no
  // current row.
  std::string AsString() const;

 private:
  int size_ = 20;
};

// A Paradox table, looked up by TableName in the current working directory.
// Opening checks the whole table and reads its integer columns; the texts
// are decoded from the records read at opening when a field is read.
class TTable : public TComponent {
 public:
  explicit TTable(TComponent* AOwner);
  // Closes the table and unbinds its fields.
  ~TTable() override;
  std::string ClassName() const override { return "TTable"; }

  const std::string& TableName() const { return table_name_; }
  void SetTableName(std::string Name) { table_name_ = std::move(Name); }

  bool Active() const { return rows_ != nullptr; }
  // True opens the table (no effect when open) and moves to the first row;
  // false closes it. Opening checks every binding and throws EDatabaseError.
  void SetActive(bool Value);
  // Opens on Data, a table already read from TableName (a copy shares its
  // records), and moves to the first row; checks every binding and throws
  // as SetActive.
  void Open(const paradox::Table& Data);

  // Moves to the first row; throws EDatabaseError on a closed table.
  void First() {
    if (!Active()) NotOpen("First");
    position_ = 0;
  }
  // Moves to the next row (no effect past the last); throws EDatabaseError on
  // a closed table.
  void Next() {
    if (!Active()) NotOpen("Next");
    if (position_ < row_count_) ++position_;
  }
  // True when the position has run past the last row (at once for an empty
  // table) and while the table is closed.
  bool Eof() const { return position_ >= row_count_; }

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField* Fields(int Index) const { return fields_.at(Index); }

  // Reads TableName and Active (the table opens in Loaded); other properties
  // throw EReadError.
  void ReadProperty(const std::string& Property, const TPropertyValue& Value) override;
  // A table that the layout declares Active opens here; throws as SetActive.
  void Loaded() override;

 private:
  friend class TField;
  friend class TIntegerField;
  friend class TStringField;
  struct Rows;

  void AddField(TField* Field);
  void RemoveField(TField* Field);
  // Resolves Field's column in the open table; throws EDatabaseError.
  void Bind(TField* Field) const;
  // Throws the EDatabaseError of a move on a closed table.
  [[noreturn]] void NotOpen(const char* Operation) const;
  // Leaves the table closed and rethrows the exception in flight as an
  // EDatabaseError.
  [[noreturn]] void FailOpening();

  std::string table_name_;
  bool active_in_layout_ = false;
  std::vector<TField*> fields_;
  std::unique_ptr<Rows> rows_;  // null while closed
  std::size_t position_ = 0;
  std::size_t row_count_ = 0;  // 0 while closed
};

inline int TIntegerField::AsInteger() const {
  const TTable* table = DataSet();
  if (table == nullptr || column_ < 0 || table->Eof()) return 0;
  return values_[table->position_];
}

// Registers TTable, TIntegerField and TStringField with the class registry,
// so that the layout reader creates them; a program whose layouts declare
// tables calls it before reading them (calling it again changes nothing).
void RegisterDBClasses();

namespace internal {
// How many openings of a table in this process have waited for a
// replacement of the bank to end (a writer holding the folder's lock, or one
// the lock cannot tell about). Tests read it; nothing else should.
int ReplacementWaits();
}  // namespace internal

}  // namespace vcl
