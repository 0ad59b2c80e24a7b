// SPDX-License-Identifier: MIT
// Debian's pxlib behind one small wrapper.
#include "testsupport/Pxlib.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "paradox/CodePage.h"

namespace testsupport {

using paradox::Field;
using paradox::FieldType;
using paradox::Value;

namespace {

void CollectError(pxdoc_t*, int Type, const char* Message, void* Data) {
  // Data is the errors_ vector that the constructor registered. Errors are only collected here;
  // Fail and Finish turn them into exceptions.
  static_cast<std::vector<std::string>*>(Data)->push_back("pxlib error " + std::to_string(Type) +
                                                          ": " + Message);
}

}  // namespace

PxDocument::PxDocument() {
  PX_boot();
  // pxlib keeps the address of errors_, so the object must stay where it is; the deleted copy
  // operations see to that.
  doc_ = PX_new3(CollectError, nullptr, nullptr, nullptr, &errors_);
  if (doc_ == nullptr) {
    // The destructor does not run when a constructor throws, so PX_boot has to be paired with
    // PX_shutdown here.
    PX_shutdown();
    throw PxlibError("pxlib could not make a document");
  }
}

PxDocument::~PxDocument() {
  // pxlib lets go of the table before its document is deleted, and the stream, opened here with
  // fopen, is closed after that. Following Finish, open_ is false and file_ is null, so neither is
  // closed twice.
  if (open_) PX_close(doc_);
  PX_delete(doc_);
  if (file_ != nullptr) std::fclose(file_);
  PX_shutdown();
}

void PxDocument::Fail(const std::string& What) const {
  // Adds the oldest collected error, if there is one.
  throw PxlibError(path_ + ": " + What + (errors_.empty() ? "" : " (" + errors_.front() + ")"));
}

void PxDocument::OpenForReading(const std::string& Path) {
  path_ = Path;
  file_ = std::fopen(Path.c_str(), "rb");
  if (file_ == nullptr) Fail("cannot be opened");
  open_ = PX_open_fp(doc_, file_) == 0;
  // No cleanup is needed before throwing: the destructor closes file_.
  if (!open_) Fail("pxlib cannot read the table");
}

void PxDocument::Create(const std::string& Path, const std::vector<Field>& Fields, int CodePage,
                        int KeyFields) {
  path_ = Path;
  fields_ = Fields;
  codePage_ = CodePage;
  // All names are encoded before the file is opened, because "w+b" empties an existing file; a
  // name that cannot be encoded leaves it untouched.
  std::vector<std::string> names;
  for (const Field& field : Fields) {
    std::optional<std::string> name = paradox::EncodeFromUtf8(field.Name, CodePage);
    if (!name)
      Fail("field name " + field.Name + " is not in code page " + std::to_string(CodePage));
    names.push_back(std::move(*name));
  }
  file_ = std::fopen(Path.c_str(), "w+b");
  if (file_ == nullptr) Fail("cannot create the file");
  // Allocated with the document's own allocator, since pxlib takes the array over and frees it.
  auto* fields =
      static_cast<pxfield_t*>(doc_->malloc(doc_, Fields.size() * sizeof(pxfield_t), "fields"));
  for (std::size_t i = 0; i < Fields.size(); ++i) {
    // The copy is needed because names goes away when Create returns.
    fields[i].px_fname = PX_strdup(doc_, names[i].c_str());
    fields[i].px_ftype = static_cast<char>(Fields[i].Type);
    fields[i].px_flen = Fields[i].Size;
    fields[i].px_fdc = 0;
  }
  // pxlib owns the field array from here on, also when creation fails.
  open_ = PX_create_fp(doc_, fields, static_cast<int>(Fields.size()), file_,
                       KeyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB) == 0;
  if (!open_) Fail("cannot create the table");
  if (PX_set_value(doc_, "codepage", static_cast<float>(CodePage)) != 0) {
    Fail("cannot set code page " + std::to_string(CodePage));
  }
  if (KeyFields > 0 && PX_set_value(doc_, "numprimkeys", static_cast<float>(KeyFields)) != 0) {
    Fail("cannot set " + std::to_string(KeyFields) + " key fields");
  }
}

int PxDocument::RecordSize() const { return PX_get_recordsize(doc_); }

void PxDocument::AppendRow(const std::vector<Value>& Row) {
  const std::string where = "row " + std::to_string(rows_);
  if (Row.size() != fields_.size()) {
    Fail(where + " has " + std::to_string(Row.size()) + " values for " +
         std::to_string(fields_.size()) + " fields");
  }
  // Starts as zeros, so a blank value needs no call: its bytes are simply left alone.
  std::vector<char> record(static_cast<std::size_t>(RecordSize()), 0);
  char* at = record.data();
  for (std::size_t f = 0; f < fields_.size(); ++f) {
    const Field& field = fields_[f];
    const Value& v = Row[f];
    if (!v.IsBlank()) {
      switch (field.Type) {
        case FieldType::Alpha: {
          std::optional<std::string> bytes = paradox::EncodeFromUtf8(v.Str, codePage_);
          if (!bytes) {
            Fail(where + ", field " + field.Name + ": text not in code page " +
                 std::to_string(codePage_));
          }
          PX_put_data_alpha(doc_, at, field.Size, bytes->data());
          break;
        }
        case FieldType::Short:
          // Narrowed to 16 bits without a range check, so the caller must pass a value that fits.
          PX_put_data_short(doc_, at, field.Size, static_cast<short>(v.Int));
          break;
        case FieldType::Long:
        case FieldType::AutoIncrement:
        case FieldType::Date:
        case FieldType::Time:
          PX_put_data_long(doc_, at, field.Size, static_cast<int>(v.Int));
          break;
        case FieldType::Number:
        case FieldType::Money:
        case FieldType::Timestamp:
          PX_put_data_double(doc_, at, field.Size, v.Real);
          break;
        case FieldType::Logical:
          PX_put_data_byte(doc_, at, field.Size, v.Bool ? 1 : 0);
          break;
        case FieldType::Bytes: {
          std::string raw = v.Str;
          PX_put_data_bytes(doc_, at, field.Size, raw.data());
          break;
        }
        default:
          // Throws before PX_put_record, so nothing of the row is written and rows_ keeps its
          // value.
          Fail(where + ", field " + field.Name + ": type " + paradox::TypeName(field.Type) +
               " is not written through pxlib");
      }
    }
    // Moves on for blank fields too; otherwise every later value would land in the wrong place.
    at += field.StorageSize();
  }
  if (PX_put_record(doc_, record.data()) < 0) Fail("cannot write " + where);
  // Counted only after success, so messages number rows from 0 and a refused row does not use up a
  // number.
  ++rows_;
}

void PxDocument::Finish() {
  if (open_) PX_close(doc_);
  // Both members are reset before any Fail below, so that the destructor does not close the table
  // or the stream again.
  open_ = false;
  // Buffered bytes may reach the disk only now, so a full disk can show up first in the result of
  // fclose.
  const bool closed = file_ == nullptr || std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed) Fail("cannot finish writing the file");
  // Catches errors that came only through the callback, such as those from the PX_put_data calls,
  // whose results AppendRow does not look at.
  if (!errors_.empty()) Fail("pxlib reported an error");
}

}  // namespace testsupport
