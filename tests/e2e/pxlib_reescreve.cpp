// SPDX-License-Identifier: MIT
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
#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "paradox/Reader.h"
#include "testsupport/Pxlib.h"

namespace {

namespace fs = std::filesystem;
using paradox::Field;
using paradox::Value;

// Thrown for a folder without tables and for a copy that does not read back
// equal; the message names the file.
struct CopyError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Copies one table and checks that the copy reads back equal. Throws CopyError,
// testsupport::PxlibError or the reader's errors.
void CopyTable(const fs::path& Source, const fs::path& Target) {
  const paradox::Table source = paradox::Table::Open(Source.string());
  const int cp = source.CodePage();
  const std::vector<Field>& fields = source.Fields();
  {
    testsupport::PxDocument px;
    px.Create(Target.string(), fields, cp, source.KeyFieldCount());
    for (std::size_t r = 0; r < source.RowCount(); ++r) {
      std::vector<Value> row;
      for (std::size_t f = 0; f < fields.size(); ++f)
        row.push_back(source.Get(r, static_cast<int>(f)));
      px.AppendRow(row);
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
  return status;
}
