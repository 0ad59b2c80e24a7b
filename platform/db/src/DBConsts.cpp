// SPDX-License-Identifier: MIT
// The user's messages for tables that cannot be opened or read: one
// Portuguese sentence per kind of reader fault.
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "paradox/Error.h"
#include "paradox/System.h"
#include "vcl/DBTables.h"

namespace vcl {
namespace {

using paradox::Fault;

// Turns reader faults and other exceptions into Portuguese messages for the user. Describe maps a
// fault to a TSentence: how the sentence opens, its cause, and whether technical detail helps.
// TableErrorMessage builds the full text around the table's name, after first dealing with the
// faults that have a sentence of their own, while FileErrorCause returns just the cause for
// callers with their own wording. The figures in a cause come from the error's values by position,
// so those positions must agree with what the reader stores for that fault.
std::string Quoted(const std::string& Text) { return "\"" + Text + "\""; }

// The folder a table's file was looked for in, as a whole path: a name alone
// is looked for in the current folder, which the user cannot see.
std::string FolderOf(const std::string& File) {
  // The error_code overload keeps a failing lookup from throwing while an error message is being
  // built.
  std::error_code ec;
  std::filesystem::path folder =
      std::filesystem::absolute(paradox::FilePath(File), ec).parent_path().lexically_normal();
  // Left unquoted, so that the sentence reads "na pasta atual".
  if (ec) return "atual";
  // Normalising can leave a trailing separator: /data/x/.. becomes /data/, whose last component is
  // empty, and parent_path cuts it to /data. The has_relative_path test leaves a bare root such as
  // / alone.
  if (folder.has_relative_path() && folder.filename().empty()) folder = folder.parent_path();
  return Quoted(paradox::Utf8Of(folder.make_preferred()));
}

// The value I of the error, or "?" when the reader gave fewer.
std::string Value(const paradox::Error& Error, std::size_t I) {
  // A message with a gap is better than an out-of-range read while an error is being reported.
  return I < Error.values().size() ? Error.values()[I] : "?";
}

// How a fault is told: the opening of the sentence and its cause.
enum class TOpening { CannotOpen, Damaged, Unsupported, BlobUnreadable };

// Cause is a fragment without a capital or a full stop, because the callers place it after a colon
// or inside their own sentence. An empty Cause means there is nothing specific to say.
struct TSentence {
  TOpening Opening;
  std::string Cause;
  bool Detail;  // the reader's reason adds something for whoever repairs the file
};

// Has one entry per fault, and v(0), v(1) and v(2) mean something different in each. The switch
// has no default, so compilers that check enum switches can point out a fault added without an
// entry.
TSentence Describe(const paradox::Error& E) {
  auto v = [&](std::size_t I) { return Value(E, I); };
  switch (E.fault()) {
    case Fault::FileMissing:
      // The folder is named because the user gave just a file name and may not know where it was
      // looked for. FileErrorCause answers this fault itself, without the folder.
      return {TOpening::CannotOpen, "o arquivo não existe na pasta " + FolderOf(E.file()), false};
    case Fault::NotRegularFile:
      return {TOpening::CannotOpen, "o nome é de uma pasta ou de um dispositivo, não de um arquivo",
              false};
    case Fault::LinkLoop:
      return {TOpening::CannotOpen,
              "o arquivo existe, mas não pode ser lido: é um link simbólico que leva de volta a "
              "si mesmo",
              false};
    case Fault::NoPermission:
      return {TOpening::CannotOpen, "o arquivo existe, mas não há permissão para lê-lo", false};
    case Fault::CannotOpen:
    case Fault::CannotRead:
      return {TOpening::CannotOpen, "o arquivo não pode ser lido", true};
    case Fault::OutOfMemory:
      return {TOpening::CannotOpen, "não há memória suficiente", true};
    case Fault::FileTooShort:
      return {TOpening::Damaged,
              "o arquivo tem só " + v(0) + " bytes, pouco para o cabeçalho de uma tabela", true};
    case Fault::UnknownVersion:
      return {TOpening::Unsupported,
              "o arquivo não parece ser uma tabela Paradox (o byte de versão é " + v(0) + ")",
              true};
    case Fault::VersionLayoutMismatch:
      return {TOpening::Damaged,
              "a versão que o cabeçalho indica (Paradox 3.x) e a disposição do cabeçalho "
              "(Paradox 4.x ou posterior) não combinam",
              true};
    case Fault::NotADataTable:
      return {TOpening::Unsupported,
              "o arquivo não é uma tabela de dados, mas um arquivo auxiliar do Paradox (tipo " +
                  v(0) + "), como um índice",
              true};
    case Fault::BadBlockSize:
      return {TOpening::Damaged,
              "o tamanho de bloco no cabeçalho (" + v(0) + " KiB) não é válido", true};
    case Fault::Encrypted:
      // TableErrorMessage returns before reaching this entry. FileErrorCause can still get here,
      // and the Damaged opening leads it to its general wording.
      return {TOpening::Damaged, "", false};  // told in a sentence of its own
    case Fault::RecordSizeZero:
      return {TOpening::Damaged, "o tamanho do registro no cabeçalho é 0", true};
    case Fault::NoFields:
      return {TOpening::Damaged, "o cabeçalho não declara nenhuma coluna", true};
    case Fault::TooManyKeyFields:
      return {TOpening::Damaged,
              "o cabeçalho declara " + v(0) + " colunas de chave, mais do que as " + v(1) +
                  " colunas da tabela",
              true};
    case Fault::HeaderPastEnd:
      return {TOpening::Damaged,
              "o arquivo termina antes do fim do cabeçalho (o cabeçalho declara " + v(0) +
                  " bytes, o arquivo tem " + v(1) + ")",
              true};
    case Fault::HeaderTooSmall:
      return {TOpening::Damaged,
              "o cabeçalho, de " + v(0) + " bytes, é pequeno demais para " + v(1) + " colunas",
              true};
    case Fault::UnsupportedCodePage:
      return {TOpening::Unsupported, "", false};  // told in a sentence of its own
    case Fault::UnknownFieldType:
      return {TOpening::Unsupported,
              "a coluna " + v(0) + " é de um tipo desconhecido (" + v(1) + ")", true};
    case Fault::BadFieldSize:
      return {TOpening::Damaged,
              "a coluna " + v(0) + " (" + v(1) + ") tem o tamanho inválido " + v(2), true};
    case Fault::RecordSizeNotTheSum:
      return {TOpening::Damaged,
              "o tamanho do registro no cabeçalho (" + v(0) +
                  " bytes) não é a soma dos tamanhos das colunas (" + v(1) + " bytes)",
              true};
    case Fault::NamesPastHeader:
      return {TOpening::Damaged, "os nomes das colunas passam do fim do cabeçalho", true};
    case Fault::RecordLargerThanBlock:
      return {TOpening::Damaged,
              "um registro de " + v(0) + " bytes não cabe num bloco de " + v(1) + " bytes", true};
    case Fault::TooManyRecords:
      return {TOpening::Damaged,
              "o cabeçalho conta " + v(0) + " registros, mais do que cabem nos seus " + v(1) +
                  " blocos",
              true};
    case Fault::RecordsBeyondFile:
      return {TOpening::Damaged,
              "o cabeçalho conta " + v(0) + " registros, mas o arquivo só tem lugar para " +
                  v(1),
              true};
    case Fault::NoFirstBlock:
      return {TOpening::Damaged,
              "o cabeçalho conta " + v(0) + " registros, mas não indica o primeiro bloco", true};
    case Fault::BlockPastLast:
      return {TOpening::Damaged,
              "a sequência de blocos aponta para o bloco " + v(0) + ", mas a tabela só tem " +
                  v(1),
              true};
    case Fault::ChainLoops:
      return {TOpening::Damaged, "a sequência de blocos volta ao bloco " + v(0), true};
    case Fault::BlockPastEnd:
      return {TOpening::Damaged,
              "o arquivo termina antes do bloco " + v(0) + " (parece ter sido cortado)", true};
    case Fault::BadLastOffset:
      // Example: with "3" as the first value, the cause speaks of "o bloco 3".
      return {TOpening::Damaged,
              "o bloco " + v(0) + " declara uma quantidade de registros que não fecha em "
              "registros inteiros",
              true};
    case Fault::LastOffsetOutside:
      return {TOpening::Damaged,
              "o bloco " + v(0) + " declara mais registros do que cabem nele", true};
    case Fault::ChainHoldsMore:
      return {TOpening::Damaged,
              "os blocos guardam mais registros do que os " + v(0) + " que o cabeçalho conta",
              true};
    case Fault::ChainEndsElsewhere:
      return {TOpening::Damaged,
              "a sequência de blocos termina no bloco " + v(0) +
                  ", mas o cabeçalho indica como último o bloco " + v(1),
              true};
    // The values are used in reverse here: v(0) is the count found in the blocks and v(1) the
    // header's. With values 10 and 12 the text says that the header counts 12 and the blocks hold
    // 10.
    case Fault::ChainRecordCount:
      return {TOpening::Damaged,
              "o cabeçalho conta " + v(1) + " registros, mas os blocos guardam " + v(0), true};
    case Fault::ChangedWhileRead:
      return {TOpening::CannotOpen,
              "o arquivo foi alterado enquanto era lido (talvez esteja sendo copiado); tente de "
              "novo daqui a pouco",
              true};
    // For the BlobUnreadable faults, values 0 and 1 are the column and row that TableErrorMessage
    // puts in its opening. The missing file's name is value 2, whereas the entries below take the
    // name from E.file().
    case Fault::BlobFileMissing:
      return {TOpening::BlobUnreadable, "o arquivo " + Quoted(v(2)) + " não existe", false};
    case Fault::BlobLongerThanLeader:
    case Fault::BlobPastEnd:
    case Fault::BlobWrongBlockType:
    case Fault::BlobLengthMismatch:
    case Fault::BlobEntryOutOfRange:
      return {TOpening::BlobUnreadable,
              "o arquivo " + Quoted(E.file()) + ", que guarda os textos longos, está danificado",
              true};
    // Ends up at the return below, whose empty cause yields "não pode ser lida" plus the reader's
    // reason.
    case Fault::Other:
      break;
  }
  return {TOpening::Damaged, "", true};
}

// Starts with a line break so that it can be appended to a finished sentence. A negative Offset
// means that no position is known: reason "bad size" with offset 88 ends in "bad size (offset
// 88).", and with -1 in "bad size.".
std::string DetailLine(const std::string& Reason, std::int64_t Offset) {
  std::string line = "\nDetalhe técnico: " + Reason;
  if (Offset >= 0) line += " (offset " + std::to_string(Offset) + ")";
  return line + ".";
}

}  // namespace

std::string TableErrorMessage(const std::string& TableName, const paradox::Error& Error) {
  const std::string table = Quoted(TableName);
  // These two returns come before Describe because their sentences do not follow the "opening:
  // cause" pattern, and they carry no detail line.
  if (Error.fault() == Fault::Encrypted) return "A tabela " + table + " é protegida por senha.";
  // Recognised by type rather than by fault, since the code page number is read through the
  // derived class.
  if (const auto* codepage = dynamic_cast<const paradox::UnsupportedCodePageError*>(&Error)) {
    return "A tabela " + table + " usa a página de código " +
           std::to_string(codepage->codePage()) + ", que não é suportada.";
  }
  const TSentence sentence = Describe(Error);
  std::string message;
  switch (sentence.Opening) {
    case TOpening::CannotOpen:
      message = "Não foi possível abrir a tabela " + table + ": " + sentence.Cause + ".";
      break;
    case TOpening::Unsupported:
      message = "A tabela " + table + " tem um formato que este programa não lê: " +
                sentence.Cause + ".";
      break;
    case TOpening::BlobUnreadable:
      // Speaks of one value in a given row and column, because here the trouble lies with a long
      // text and not with opening the table.
      message = "Não foi possível ler o valor da coluna " + Quoted(Value(Error, 0)) +
                " na linha " + Value(Error, 1) + " da tabela " + table + ": " + sentence.Cause +
                ".";
      break;
    case TOpening::Damaged:
      // Without a cause there is nothing to put after the colon, so the sentence claims no damage
      // and just says that the table cannot be read.
      message = sentence.Cause.empty()
                    ? "A tabela " + table + " não pode ser lida."
                    : "A tabela " + table + " está danificada: " + sentence.Cause + ".";
      break;
  }
  if (sentence.Detail) message += DetailLine(Error.reason(), Error.offset());
  return message;
}

std::string FileErrorCause(const paradox::Error& Error) {
  // Handled first, as Describe would add the folder to the cause.
  if (Error.fault() == Fault::FileMissing) return "o arquivo não existe";
  const TSentence sentence = Describe(Error);
  // Causes with the other openings are worded for tables, which does not suit a file of any kind,
  // so the reader's own reason is given instead.
  if (sentence.Opening != TOpening::CannotOpen || sentence.Cause.empty())
    return "o arquivo não pode ser lido (" + Error.reason() + ")";
  // The first value is added in parentheses when the fault calls for detail: CannotRead with the
  // value "I/O error" gives "o arquivo não pode ser lido (I/O error)". No full stop is added,
  // since the caller completes the sentence.
  if (sentence.Detail && !Error.values().empty())
    return sentence.Cause + " (" + Error.values().front() + ")";
  return sentence.Cause;
}

// Lets a caller that caught a plain std::exception still get the detailed message. The
// dereferenced pointer has the static type paradox::Error, so the call picks the other overload
// and does not recurse.
std::string TableErrorMessage(const std::string& TableName, const std::exception& Error) {
  if (const auto* reader = dynamic_cast<const paradox::Error*>(&Error))
    return TableErrorMessage(TableName, *reader);
  const std::string table = Quoted(TableName);
  // Told apart from the unexpected errors below because lack of memory has a plain explanation and
  // needs no technical line.
  if (dynamic_cast<const std::bad_alloc*>(&Error) != nullptr)
    return "Não foi possível abrir a tabela " + table + ": não há memória suficiente.";
  // what() is passed on as the detail, and -1 leaves out the offset, which has no meaning for an
  // error from outside the reader.
  return "Não foi possível abrir a tabela " + table + ": erro inesperado." +
         DetailLine(Error.what(), -1);
}

}  // namespace vcl
