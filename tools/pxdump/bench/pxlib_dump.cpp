// SPDX-License-Identifier: MIT
// The rows of a Paradox table printed through Debian's pxlib, as pxdump
// prints them (tab-separated, texts escaped), for timing the two side by
// side. Reads Alpha, Short and Long fields; texts stay in the table's code
// page (pxlib converts nothing unless asked).
extern "C" {
#include <paradox.h>
}

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Dumps a table through pxlib as one line of field names and then one line per record, without the
// header facts pxdump prints first. main opens the document, sizes one record buffer from the
// field lengths, and for each record walks that buffer field by field, turning the bytes into text
// according to the field type. Alpha texts pass through PutEscaped, which appends to the line
// being built and stops at the first NUL. Each finished line goes out in a single write.
void PutEscaped(const char* Text, std::string& Out) {
  for (const char* P = Text; *P != '\0'; ++P) {
    switch (*P) {
      case '\\':
        Out += "\\\\";
        break;
      case '\t':
        Out += "\\t";
        break;
      case '\n':
        Out += "\\n";
        break;
      case '\r':
        Out += "\\r";
        break;
      default:
        Out += *P;
    }
  }
}

}  // namespace

int main(int Argc, char** Argv) {
  if (Argc != 2) {
    std::fprintf(stderr, "usage: pxlib_dump FILE.db\n");
    return 2;
  }
  PX_boot();
  pxdoc_t* Doc = PX_new();
  if (Doc == nullptr || PX_open_file(Doc, Argv[1]) < 0) {
    std::fprintf(stderr, "pxlib_dump: %s cannot be opened\n", Argv[1]);
    return 1;
  }
  const int Fields = PX_get_num_fields(Doc);
  const int Records = PX_get_num_records(Doc);
  pxfield_t* Field = PX_get_fields(Doc);
  int RecordSize = 0;
  // The field lengths are summed because PX_get_record fills the buffer with the whole record,
  // fields end to end.
  for (int F = 0; F < Fields; ++F) RecordSize += Field[F].px_flen;
  std::vector<char> Record(static_cast<std::size_t>(RecordSize));
  std::string Line;
  for (int F = 0; F < Fields; ++F) {
    if (F) Line += '\t';
    Line += Field[F].px_fname;
  }
  Line += '\n';
  std::fwrite(Line.data(), 1, Line.size(), stdout);
  for (int R = 0; R < Records; ++R) {
    if (PX_get_record(Doc, R, Record.data()) == nullptr) {
      std::fprintf(stderr, "pxlib_dump: record %d cannot be read\n", R + 1);
      return 1;
    }
    Line.clear();
    int At = 0;
    for (int F = 0; F < Fields; ++F) {
      if (F) Line += '\t';
      char* Data = Record.data() + At;
      const int Length = Field[F].px_flen;
      // Advanced before the switch, so a field of an unhandled type is still stepped over and the
      // next one starts at the right byte.
      At += Length;
      switch (Field[F].px_ftype) {
        case pxfAlpha: {
          char* Text = nullptr;
          // A result of zero or less adds nothing, which leaves the cell empty but keeps its tab.
          if (PX_get_data_alpha(Doc, Data, Length, &Text) > 0 && Text != nullptr) {
            PutEscaped(Text, Line);
            // The text was allocated by pxlib, so it is released through the document's own free
            // function once it has been copied into Line.
            Doc->free(Doc, Text);
          }
          break;
        }
        case pxfShort: {
          short Value = 0;
          if (PX_get_data_short(Doc, Data, Length, &Value) > 0) Line += std::to_string(Value);
          break;
        }
        case pxfLong: {
          long Value = 0;
          if (PX_get_data_long(Doc, Data, Length, &Value) > 0) Line += std::to_string(Value);
          break;
        }
        default:
          Line += "<?>";
      }
    }
    Line += '\n';
    std::fwrite(Line.data(), 1, Line.size(), stdout);
  }
  PX_close(Doc);
  PX_delete(Doc);
  return 0;
}
