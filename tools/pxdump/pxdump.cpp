// SPDX-License-Identifier: MIT
// pxdump: prints a Paradox table's header facts and its rows as UTF-8 tab-separated text.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "paradox/Error.h"
#include "paradox/Reader.h"
#include "paradox/System.h"

namespace {

// Reads one table named on the command line and writes its header facts and rows to standard
// output, with complaints going to standard error. main parses the arguments, opens the table and
// passes it first to PrintHeader, then to PrintRows, which turns each cell into text through
// ValueText and its helpers. A paradox::Error on a single cell is handled inside PrintRows, while
// other failures end in main's handlers. The exit status gathers both outcomes.
constexpr const char* kUsage = "usage: pxdump [--codepage N] FILE.db\n";

// The value forms and exit statuses told here restate what ValueText, PrintRows and main do, so a
// change there needs one here.
constexpr const char* kHelp =
    "Prints the header facts of a Paradox table (.db, versions 3.0 to 7.x) and then\n"
    "its rows in block-chain order as UTF-8 tab-separated text, the first line\n"
    "holding the field names.\n"
    "\n"
    "  --codepage N  decode texts from code page N instead of the one the header\n"
    "                names (3.0/3.5 tables store none and are read as 1252)\n"
    "  --help        print this text\n"
    "\n"
    "Values: blank as an empty cell; integers and BCD in decimal; numbers and\n"
    "money in the shortest form that reads back exactly; logical True/False;\n"
    "dates YYYY-MM-DD; times HH:MM:SS or HH:MM:SS.mmm; timestamps both, joined\n"
    "by a space; alpha and memo texts with \\ \\t \\n \\r written as \\\\ \\t \\n \\r;\n"
    "bytes and binary blobs as <N bytes>; a blob that cannot be read as\n"
    "<unreadable>, with the reason on stderr.\n"
    "\n"
    "Exit status: 0 when everything was read, 1 when the table or a value could\n"
    "not be read (the reason on stderr as \"pxdump: ...\"), 2 for a usage error.\n";

// "<Amount Unit>", built by appending: g++ 12 at -O3 warns falsely (-Wrestrict)
// on "<" + std::string.
std::string Bracketed(const std::string& Amount, const char* Unit) {
  std::string Text = "<";
  Text += Amount;
  Text += ' ';
  Text += Unit;
  Text += '>';
  return Text;
}

// Keeps a cell on one line and in one column. The backslash is doubled so that a real tab (\t) and
// a typed backslash followed by t (\\t) stay distinct. Going byte by byte suits UTF-8, whose
// multi-byte characters never contain these ASCII values.
std::string Escaped(std::string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  for (char C : Text) {
    switch (C) {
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
        Out += C;
    }
  }
  return Out;
}

// YYYY-MM-DD of a day number where 1 is 0001-01-01 (proleptic Gregorian).
std::string DateText(std::int64_t Days) {
  // Counting from 1 March puts the leap day at the end of the year. Day 1 gives Z = 306, which
  // leads to Doy 306, Mp 10, Day 1, Month 1 and Year 1.
  const std::int64_t Z = Days - 1 + 306;  // days since 0000-03-01
  // Rounds down for negative Z too, where plain division would round towards zero: Z = -1 gives
  // era -1 and Doe 146096, so Doe stays within 0 to 146096.
  const std::int64_t Era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const std::int64_t Doe = Z - Era * 146097;
  // Takes out the leap days before dividing by 365. The last term matters only on the final day of
  // the 400 years: Doe 146096 becomes 145999, year 399, instead of 146000, year 400.
  const std::int64_t Yoe = (Doe - Doe / 1460 + Doe / 36524 - Doe / 146096) / 365;
  const std::int64_t Doy = Doe - (365 * Yoe + Yoe / 4 - Yoe / 100);
  // Months from March run in groups of five that total 153 days, so Mp is 0 for March and 11 for
  // February.
  const std::int64_t Mp = (5 * Doy + 2) / 153;
  const std::int64_t Day = Doy - (153 * Mp + 2) / 5 + 1;
  const std::int64_t Month = Mp < 10 ? Mp + 3 : Mp - 9;
  // January and February belong to the year that began the March before, hence the added 1.
  const std::int64_t Year = Yoe + Era * 400 + (Month <= 2);
  char Buffer[40];
  // The width counts the minus sign, so a negative year needs five places to keep four digits, as
  // in -0001.
  std::snprintf(Buffer, sizeof Buffer, Year < 0 ? "%05lld-%02lld-%02lld" : "%04lld-%02lld-%02lld",
                static_cast<long long>(Year), static_cast<long long>(Month),
                static_cast<long long>(Day));
  return Buffer;
}

// Milliseconds since midnight: 3723004 gives 01:02:03.004. A count outside one day is shown raw,
// as in <86400000 ms>.
std::string TimeText(std::int64_t Ms) {
  if (Ms < 0 || Ms >= 86400000) return Bracketed(std::to_string(Ms), "ms");
  char Buffer[24];
  const auto S = Ms / 1000;
  if (Ms % 1000 == 0)
    std::snprintf(Buffer, sizeof Buffer, "%02lld:%02lld:%02lld", static_cast<long long>(S / 3600),
                  static_cast<long long>(S / 60 % 60), static_cast<long long>(S % 60));
  else
    std::snprintf(Buffer, sizeof Buffer, "%02lld:%02lld:%02lld.%03lld",
                  static_cast<long long>(S / 3600), static_cast<long long>(S / 60 % 60),
                  static_cast<long long>(S % 60), static_cast<long long>(Ms % 1000));
  return Buffer;
}

std::string NumberText(double V) {
  char Buffer[64];
  const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, V);
  // to_chars writes no terminating zero, so the end of the text comes from Result.ptr.
  return std::string(Buffer, Result.ptr);
}

std::string TimestampText(double Ms) {
  // Below 2^53, so whole milliseconds are exact in a double, and llround's result fits 64 bits.
  const double Limit = 9.0e15;  // keeps the day arithmetic exact
  if (!std::isfinite(Ms) || std::fabs(Ms) > Limit) return Bracketed(NumberText(Ms), "ms");
  const auto Whole = static_cast<std::int64_t>(std::llround(Ms));
  std::int64_t Days = Whole / 86400000;
  std::int64_t Rest = Whole % 86400000;
  // Division rounds towards zero, so a negative count is moved to the day before: -1 becomes day
  // -1 with 86399999 ms left, printed as 0000-12-30 23:59:59.999.
  if (Rest < 0) {
    Rest += 86400000;
    --Days;
  }
  return DateText(Days) + " " + TimeText(Rest);
}

std::string ValueText(const paradox::Value& V) {
  using Kind = paradox::Value::Kind;
  switch (V.kind) {
    case Kind::Blank:
      return "";
    case Kind::Integer:
      return std::to_string(V.Int);
    case Kind::Number:
      return NumberText(V.Real);
    case Kind::Logical:
      return V.Bool ? "True" : "False";
    case Kind::Text:
      return Escaped(V.Str);
    case Kind::Bytes:
      return Bracketed(std::to_string(V.Str.size()), "bytes");
    case Kind::Date:
      return DateText(V.Int);
    case Kind::Time:
      return TimeText(V.Int);
    case Kind::Timestamp:
      return TimestampText(V.Real);
    case Kind::Bcd:
      return V.Str;
  }
  // Reached only by a kind the switch does not list, which prints as a blank does.
  return "";
}

std::string VersionName(int Version) {
  // 3 and 4 must be tested before the ranges, since both would also pass the "<= 9" test.
  if (Version == 3) return "Paradox 3.0";
  if (Version == 4) return "Paradox 3.5";
  if (Version <= 9) return "Paradox 4.x";
  if (Version <= 11) return "Paradox 5.x";
  return "Paradox 7.x";
}

void PrintHeader(const paradox::Table& T, std::ostream& Out) {
  Out << "File: " << T.Path() << '\n'
      << "Version: " << T.VersionByte() << " (" << VersionName(T.VersionByte()) << ")\n"
      << "File type: " << T.FileType() << (T.FileType() == 0 ? " (keyed)" : " (unkeyed)") << '\n'
      << "Block size: " << T.BlockSize() << '\n'
      << "Header size: " << T.HeaderSize() << '\n'
      << "Code page: " << T.CodePage() << '\n'
      << "Records: " << T.RowCount() << '\n'
      << "Record size: " << T.RecordSize() << '\n'
      << "Key fields: " << T.KeyFieldCount() << '\n'
      << "Blob file: " << (T.BlobPath().empty() ? "(none)" : T.BlobPath()) << '\n'
      << "Fields: " << T.Fields().size() << '\n';
  int Number = 0;
  for (const paradox::Field& F : T.Fields())
    Out << "  " << ++Number << '\t' << Escaped(F.Name) << '\t' << paradox::TypeName(F.Type) << '\t'
        << F.Size << '\n';
  Out << '\n';
}

// Prints every row; returns false when some value could not be read.
bool PrintRows(const paradox::Table& T, std::ostream& Out) {
  const int Fields = static_cast<int>(T.Fields().size());
  for (int F = 0; F < Fields; ++F) Out << (F ? "\t" : "") << Escaped(T.Fields()[F].Name);
  Out << '\n';
  bool AllRead = true;
  for (std::size_t R = 0; R < T.RowCount(); ++R) {
    for (int F = 0; F < Fields; ++F) {
      if (F) Out << '\t';
      // Caught per cell, so one bad value costs only its own cell. Get throws before anything is
      // written, so the placeholder takes the cell's place and the columns stay aligned.
      try {
        Out << ValueText(T.Get(R, F));
      } catch (const paradox::Error& E) {
        Out << "<unreadable>";
        std::cerr << "pxdump: " << E.what() << '\n';
        AllRead = false;
      }
    }
    Out << '\n';
  }
  return AllRead;
}

// Returns the status so that main can report and leave in one statement; an empty message prints
// the usage line alone.
int UsageError(const std::string& Message) {
  if (!Message.empty()) std::cerr << "pxdump: " << Message << '\n';
  std::cerr << kUsage;
  return 2;
}

}  // namespace

int main(int Argc, char** Argv) {
  paradox::UseUtf8Console();
  const std::vector<std::string> Args = paradox::Utf8Arguments(Argc, Argv);
  const std::size_t Count = Args.size();
  paradox::OpenOptions Options;
  std::optional<std::string> Path;
  for (std::size_t I = 0; I < Count; ++I) {
    const std::string_view Arg = Args[I];
    // Ends the run at once, so later arguments are not checked, though an error in an earlier one
    // is reported first.
    if (Arg == "--help" || Arg == "-h") {
      std::cout << kUsage << '\n' << kHelp;
      return 0;
    }
    if (Arg == "--codepage") {
      // Steps onto the option's value, so the loop does not take it for the file name.
      if (++I == Count) return UsageError("--codepage needs a number");
      const std::string_view Number = Args[I];
      int CodePage = 0;
      const auto Result = std::from_chars(Number.data(), Number.data() + Number.size(), CodePage);
      // Both tests are needed: "12x" parses as 12 without an error but stops before the end.
      if (Result.ec != std::errc() || Result.ptr != Number.data() + Number.size())
        return UsageError("--codepage needs a number");
      Options.CodePageOverride = CodePage;
    } else if (Arg.size() > 1 && Arg[0] == '-') {
      return UsageError("unknown option " + std::string(Arg));
    } else if (Path) {
      return UsageError("only one table at a time");
    } else {
      Path = std::string(Arg);
    }
  }
  if (!Path) return UsageError("");
  try {
    const paradox::Table T = paradox::Table::Open(*Path, Options);
    PrintHeader(T, std::cout);
    const bool AllRead = PrintRows(T, std::cout);
    std::cout.flush();
    // Status 1 even though the other cells were printed.
    return AllRead ? 0 : 1;
  } catch (const paradox::Error& E) {
    // Flushed first, so the rows already printed come before the reason when both streams share a
    // terminal.
    std::cout.flush();
    std::cerr << "pxdump: " << E.what() << '\n';
    // bad_alloc has its own handler ahead of std::exception, its base class, which would otherwise
    // catch it.
    return 1;
  } catch (const std::bad_alloc&) {
    std::cout.flush();
    std::cerr << "pxdump: " << *Path << ": not enough memory to read the table\n";
    return 1;
  } catch (const std::exception& E) {
    std::cout.flush();
    std::cerr << "pxdump: " << *Path << ": " << E.what() << '\n';
    return 1;
  } catch (...) {
    std::cout.flush();
    std::cerr << "pxdump: " << *Path << ": unexpected error\n";
    return 1;
  }
}
