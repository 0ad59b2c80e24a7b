// SPDX-License-Identifier: MIT
// Debian's pxlib, an independent Paradox implementation, for cross-checks of
// our reader and writer. pxlib is given and asked for raw code-page bytes only
// (no encoding is set on its side; its own conversions overflow buffers), and
// blank values are left as zero bytes.
#pragma once

extern "C" {
#include <paradox.h>
}

#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "paradox/Types.h"

namespace testsupport {

// Anything pxlib refused; the message names the file and pxlib's first error.
class PxlibError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One pxlib document over one table file, closed and freed on destruction.
class PxDocument {
 public:
  // Throws PxlibError when pxlib cannot make a document.
  PxDocument();
  ~PxDocument();
  PxDocument(const PxDocument&) = delete;
  PxDocument& operator=(const PxDocument&) = delete;

  // Opens the table at Path for reading with pxlib's own header parse.
  // Throws PxlibError.
  void OpenForReading(const std::string& Path);

  // Creates the table at Path with Fields (names in UTF-8, stored in
  // CodePage) of which the first KeyFields are the primary key. Throws
  // PxlibError, also for a field name the code page cannot hold.
  void Create(const std::string& Path, const std::vector<paradox::Field>& Fields, int CodePage,
              int KeyFields = 0);

  // Appends one record of the created table: Row holds one value per field
  // given to Create; blank values stay zero bytes. Throws PxlibError for a text
  // the code page cannot hold, a type that is not written here (blobs, BCD) or
  // a record pxlib refuses.
  void AppendRow(const std::vector<paradox::Value>& Row);

  // Writes the header of the created table and closes its file. Throws
  // PxlibError, also for any error pxlib reported on the way.
  void Finish();

  // Bytes per record, as pxlib computes it.
  int RecordSize() const;
  // The document, for pxlib's reading calls.
  pxdoc_t* get() const { return doc_; }
  // Every error pxlib reported so far, oldest first.
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  [[noreturn]] void Fail(const std::string& What) const;

  std::string path_;
  pxdoc_t* doc_ = nullptr;
  FILE* file_ = nullptr;
  bool open_ = false;
  std::vector<paradox::Field> fields_;
  int codePage_ = 0;
  std::size_t rows_ = 0;
  std::vector<std::string> errors_;
};

}  // namespace testsupport
