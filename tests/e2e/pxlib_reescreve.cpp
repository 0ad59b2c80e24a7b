// pxlib_reescreve: copies the Paradox tables of a folder through Debian's pxlib, another writer.
//
// Usage: pxlib_reescreve SOURCE_FOLDER TARGET_FOLDER
//
// Each .db table of SOURCE_FOLDER (any case of the extension) is read with our
// reader and written again by pxlib into TARGET_FOLDER under the same file
// name, with the same fields in the same order, the same code page and the
// same rows. Texts are handed to pxlib as raw code-page bytes (no encoding is
// set on the pxlib side, so it stores them as they are) and blank values are
// left as zero bytes. Each written table is then read back with our reader
// and compared value by value with its source. Exit status: 0 when every table
// was copied and reads back equal, 1 otherwise (the reason on stderr), 2 for a
// usage error.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "paradox/CodePage.h"
#include "paradox/Reader.h"

namespace {

namespace fs = std::filesystem;
using paradox::Field;
using paradox::FieldType;
using paradox::Value;

// Thrown for any table that cannot be copied; the message names the file.
struct CopyError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void CollectError(pxdoc_t*, int Type, const char* Message, void* Data) {
  static_cast<std::vector<std::string>*>(Data)->push_back("pxlib error " + std::to_string(Type) +
                                                          ": " + Message);
}

// A pxlib document over a file created for writing; closed and freed on
// destruction.
class PxWriter {
 public:
  explicit PxWriter(const std::string& Path) : path_(Path) {
    doc_ = PX_new3(CollectError, nullptr, nullptr, nullptr, &errors_);
    if (doc_ == nullptr) throw CopyError(path_ + ": pxlib could not make a document");
  }
  ~PxWriter() {
    if (open_) PX_close(doc_);
    PX_delete(doc_);
    if (file_ != nullptr) std::fclose(file_);
  }
  PxWriter(const PxWriter&) = delete;
  PxWriter& operator=(const PxWriter&) = delete;

  // Creates the table file with the fields (in their code page) and the key
  // field count. Throws CopyError.
  void Create(const std::vector<Field>& Fields, int CodePage, int KeyFields) {
    auto* fields =
        static_cast<pxfield_t*>(doc_->malloc(doc_, Fields.size() * sizeof(pxfield_t), "fields"));
    for (std::size_t i = 0; i < Fields.size(); ++i) {
      const std::optional<std::string> name = paradox::EncodeFromUtf8(Fields[i].Name, CodePage);
      if (!name)
        throw CopyError(path_ + ": field name " + Fields[i].Name + " not in the code page");
      fields[i].px_fname = PX_strdup(doc_, name->c_str());
      fields[i].px_ftype = static_cast<char>(Fields[i].Type);
      fields[i].px_flen = Fields[i].Size;
      fields[i].px_fdc = 0;
    }
    file_ = std::fopen(path_.c_str(), "w+b");
    if (file_ == nullptr) throw CopyError(path_ + ": cannot create the file");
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

  int RecordSize() const { return PX_get_recordsize(doc_); }
  pxdoc_t* get() const { return doc_; }

  // Appends one record. Throws CopyError.
  void Put(char* Record, std::size_t Row) {
    if (PX_put_record(doc_, Record) < 0) Fail("cannot write row " + std::to_string(Row));
  }

  // Writes the header and closes the file. Throws CopyError, also for any
  // error pxlib reported on the way.
  void Finish() {
    PX_close(doc_);
    open_ = false;
    if (std::fclose(file_) != 0) {
      file_ = nullptr;
      throw CopyError(path_ + ": cannot finish writing the file");
    }
    file_ = nullptr;
    if (!errors_.empty()) throw CopyError(path_ + ": " + errors_.front());
  }

 private:
  [[noreturn]] void Fail(const std::string& What) const {
    throw CopyError(path_ + ": " + What + (errors_.empty() ? "" : " (" + errors_.front() + ")"));
  }

  std::string path_;
  pxdoc_t* doc_ = nullptr;
  FILE* file_ = nullptr;
  bool open_ = false;
  std::vector<std::string> errors_;
};

// Stores one non-blank value into its place in a pxlib record. Throws CopyError
// for a type pxlib is not asked to write here.
void PutValue(pxdoc_t* Doc, char* At, const Field& F, const Value& V, int CodePage,
              const std::string& Where) {
  switch (F.Type) {
    case FieldType::Alpha: {
      const std::optional<std::string> bytes = paradox::EncodeFromUtf8(V.Str, CodePage);
      if (!bytes) throw CopyError(Where + ": text not in code page " + std::to_string(CodePage));
      std::string raw = *bytes;
      PX_put_data_alpha(Doc, At, F.Size, raw.data());
      break;
    }
    case FieldType::Short:
      PX_put_data_short(Doc, At, F.Size, static_cast<short>(V.Int));
      break;
    case FieldType::Long:
    case FieldType::AutoIncrement:
    case FieldType::Date:
    case FieldType::Time:
      PX_put_data_long(Doc, At, F.Size, static_cast<int>(V.Int));
      break;
    case FieldType::Number:
    case FieldType::Money:
    case FieldType::Timestamp:
      PX_put_data_double(Doc, At, F.Size, V.Real);
      break;
    case FieldType::Logical:
      PX_put_data_byte(Doc, At, F.Size, V.Bool ? 1 : 0);
      break;
    case FieldType::Bytes: {
      std::string raw = V.Str;
      PX_put_data_bytes(Doc, At, F.Size, raw.data());
      break;
    }
    default:
      throw CopyError(Where + ": field type " + paradox::TypeName(F.Type) + " is not copied");
  }
}

// Copies one table and checks that the copy reads back equal. Throws CopyError
// or the reader's errors.
void CopyTable(const fs::path& Source, const fs::path& Target) {
  const paradox::Table source = paradox::Table::Open(Source.string());
  const int cp = source.CodePage();
  const std::vector<Field>& fields = source.Fields();
  {
    PxWriter px(Target.string());
    px.Create(fields, cp, source.KeyFieldCount());
    std::vector<char> record(static_cast<std::size_t>(px.RecordSize()));
    for (std::size_t r = 0; r < source.RowCount(); ++r) {
      std::fill(record.begin(), record.end(), 0);
      char* at = record.data();
      for (std::size_t f = 0; f < fields.size(); ++f) {
        const Value v = source.Get(r, static_cast<int>(f));
        if (!v.IsBlank()) {
          PutValue(px.get(), at, fields[f], v, cp,
                   Source.string() + ", row " + std::to_string(r) + ", field " + fields[f].Name);
        }
        at += fields[f].StorageSize();
      }
      px.Put(record.data(), r);
    }
    px.Finish();
  }

  const paradox::Table copy = paradox::Table::Open(Target.string());
  const std::string where = Target.string() + " (written by pxlib)";
  if (copy.Fields() != fields) throw CopyError(where + ": the fields differ from the source's");
  if (copy.CodePage() != cp) {
    throw CopyError(where + ": code page " + std::to_string(copy.CodePage()) + " instead of " +
                    std::to_string(cp));
  }
  if (copy.RowCount() != source.RowCount()) {
    throw CopyError(where + ": " + std::to_string(copy.RowCount()) + " rows instead of " +
                    std::to_string(source.RowCount()));
  }
  for (std::size_t r = 0; r < source.RowCount(); ++r) {
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (copy.Get(r, static_cast<int>(f)) != source.Get(r, static_cast<int>(f))) {
        throw CopyError(where + ": row " + std::to_string(r) + ", field " + fields[f].Name +
                        " reads back different");
      }
    }
  }
  std::cout << Target.filename().string() << ": " << copy.RowCount() << " rows, " << fields.size()
            << " fields, code page " << cp << ", version byte " << copy.VersionByte() << " (source "
            << source.VersionByte() << ")\n";
}

bool IsTableFile(const fs::path& Path) {
  std::string ext = Path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".db";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pxlib_reescreve SOURCE_FOLDER TARGET_FOLDER\n";
    return 2;
  }
  const fs::path source = argv[1];
  const fs::path target = argv[2];
  PX_boot();
  int status = 0;
  try {
    std::vector<fs::path> tables;
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
      if (entry.is_regular_file() && IsTableFile(entry.path())) tables.push_back(entry.path());
    }
    std::sort(tables.begin(), tables.end());
    if (tables.empty()) throw CopyError(source.string() + ": no .db table in the folder");
    fs::create_directories(target);
    for (const fs::path& table : tables) CopyTable(table, target / table.filename());
  } catch (const std::exception& e) {
    std::cerr << "pxlib_reescreve: " << e.what() << "\n";
    status = 1;
  }
  PX_shutdown();
  return status;
}
