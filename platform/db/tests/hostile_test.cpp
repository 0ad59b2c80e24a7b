// SPDX-License-Identifier: MIT
// Hostile tables: sizes claimed beyond the file, a sparse file far larger
// than memory, a blob column beside a huge .MB. Each is refused with its
// Portuguese message, and nothing is allocated by what a file claims: every
// test runs under an address-space limit (except in the sanitizer build,
// whose shadow memory needs more) and checks the largest single allocation.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "paradox/Error.h"
#include "paradox/Reader.h"
#include "paradox/Writer.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/TableImage.h"
#include "testsupport/Throws.h"
#include "vcl/DBTables.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines a macro for the address sanitizer, while Clang answers through __has_feature. The
// Clang query sits in a nested #if because a preprocessor without __has_feature could not parse
// the call in one combined condition.
#define HOSTILE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOSTILE_SANITIZED 1
#endif
#endif

namespace {

// The highest size requested through operator new since the last reset. It is atomic because any
// thread may allocate, and constant-initialized, so allocations made during static initialization
// already find it ready.
std::atomic<std::size_t> largest_allocation{0};

// Records the request before trying it, so a huge request that malloc refuses still counts. A
// failed exchange reloads seen, and the loop ends once this size is stored or another thread has
// stored one at least as large. Size 0 becomes 1 because malloc(0) may return null, which operator
// new must not.
void* Allocate(std::size_t Size) {
  std::size_t seen = largest_allocation.load(std::memory_order_relaxed);
  while (Size > seen && !largest_allocation.compare_exchange_weak(seen, Size)) {
  }
  if (void* p = std::malloc(Size == 0 ? 1 : Size)) return p;
  throw std::bad_alloc();
}

}  // namespace

// These replace the global operators for the whole program, so the reader's own containers are
// measured too, not only the test's. Memory comes from malloc, so each delete form must end in
// free; the sized forms have no use for the size.
void* operator new(std::size_t Size) { return Allocate(Size); }
void* operator new[](std::size_t Size) { return Allocate(Size); }
void operator delete(void* P) noexcept { std::free(P); }
void operator delete[](void* P) noexcept { std::free(P); }
void operator delete(void* P, std::size_t) noexcept { std::free(P); }
void operator delete[](void* P, std::size_t) noexcept { std::free(P); }

namespace {

namespace fs = std::filesystem;
namespace ti = paradox::testimage;
using paradox::Field;
using paradox::FieldType;
using paradox::Value;

constexpr std::uint64_t kHugeFile = std::uint64_t{64} << 30;  // 64 GiB, far beyond memory
// 1 MiB, the bound on any single request, not on the total. A 32 KiB block fits well below it,
// while a buffer sized by one of the false claims would exceed it.
constexpr std::size_t kSmallAllocation = 1 << 20;

class TOwner : public vcl::TComponent {
 public:
  TOwner() : TComponent(nullptr) {}
  std::string ClassName() const override { return "TOwner"; }
};

class HostileTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
#ifndef HOSTILE_SANITIZED
    // Room for the program and one table's records (2 GiB at most),
    // far less than the files claim.
    const rlim_t limit = rlim_t{3} << 30;
    // Sets the soft and the hard limit together. The limit belongs to the process and stays for
    // the later tests; a test that needs less room lowers only the soft one, which it can raise
    // again.
    const rlimit lower{limit, limit};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &lower), 0);
#endif
  }

  // Forgets what earlier tests and the fixture's own construction allocated.
  void SetUp() override { largest_allocation = 0; }

  // Extends the file Name to Size bytes without writing them.
  void MakeSparse(const std::string& Name, std::uint64_t Size) {
    // Size is the new total length, not an amount to add. The added range reads as zeros, which
    // the tests below rely on when the reader lands in the hole.
    if (::truncate(Name.c_str(), static_cast<off_t>(Size)) != 0)
      GTEST_SKIP() << "this file system cannot hold a sparse file of " << Size << " bytes";
  }

  // Opens Name as the quiz opens its question table: a TTable bound to Controle.
  void Open(const std::string& Name) {
    // Activation comes last, so the table opens with its name and its field already in place. A
    // refusal leaves here as an exception for the caller to check.
    auto* table = new vcl::TTable(&owner_);
    table->SetTableName(Name);
    auto* controle = new vcl::TIntegerField(&owner_);
    controle->SetFieldName("Controle");
    controle->SetDataSet(table);
    table->SetActive(true);
  }

  // Overwrites two existing bytes, low byte first, and never grows the string: At + 1 must lie
  // inside it. For example, 0xF800 at 2 stores 00 at offset 2 and F8 at offset 3.
  static void PutLe16(std::string& Bytes, std::size_t At, unsigned V) {
    Bytes[At] = static_cast<char>(V & 0xFF);
    Bytes[At + 1] = static_cast<char>(V >> 8);
  }

  // Declared before owner_, so it is destroyed after it: the folder outlasts the owner of the
  // tables opened in it.
  testsupport::ScratchCurrentFolder folder_{"hostile_test"};
  TOwner owner_;
};

// A record takes 2 + 200 = 202 bytes. So a 32 KiB block holds 162 of them (32724 bytes) and a 1
// KiB block holds 5 (1010 bytes), figures the expected messages depend on.
const std::vector<Field> kFields = {{"Controle", FieldType::Short, 2},
                                    {"Pergunta", FieldType::Alpha, 200}};

TEST_F(HostileTest, SizesClaimedBeyondTheFileAreRefusedBeforeAnythingIsAllocated) {
  struct Case {
    const char* name;
    void (*patch)(std::string&);
    const char* message;
  };
  // Each patch falsifies a different claim. The first declares a header of 0xF800 = 63488 bytes in
  // a file of 6144.
  const Case cases[] = {
      {"header", [](std::string& b) { PutLe16(b, 2, 0xF800); },
       "A tabela \"Orlisk1.DB\" está danificada: o arquivo termina antes do fim do cabeçalho (o "
       "cabeçalho declara 63488 bytes, o arquivo tem 6144).\nDetalhe técnico: file ends before "
       "the end of its header of 63488 bytes (offset 6144)."},
      {"records",
       [](std::string& b) {
         // Even the largest block count, 65535 blocks of 5 records, holds only 327675. The count
         // is 32 bits wide, low half at 6 and high half at 8, so these two writes make 0x00FFFFFF
         // = 16777215.
         PutLe16(b, 0x0C, 0xFFFF);
         PutLe16(b, 6, 0xFFFF);
         PutLe16(b, 8, 0x00FF);
       },
       "A tabela \"Orlisk1.DB\" está danificada: o cabeçalho conta 16777215 registros, mais do "
       "que cabem nos seus 65535 blocos.\nDetalhe técnico: record count 16777215 exceeds what "
       "65535 blocks can hold (offset 6)."},
      {"blocks",
       [](std::string& b) {
         // With 32 KiB blocks, 65535 of them could hold 40000 records, so the previous case's
         // check passes and the file's real length must decide. Its 6144 bytes count as one block,
         // hence room for 162.
         b[5] = 32;
         PutLe16(b, 0x0C, 0xFFFF);
         PutLe16(b, 6, 40000);
       },
       "A tabela \"Orlisk1.DB\" está danificada: o cabeçalho conta 40000 registros, mas o "
       "arquivo só tem lugar para 162.\nDetalhe técnico: record count 40000 needs more blocks "
       "than the 1 the file holds (offset 6)."},
  };
  paradox::WriteOptions options;
  options.BlockSizeKiB = 1;
  std::vector<std::vector<Value>> rows;
  for (int n = 1; n <= 20; ++n) rows.push_back({Value::Integer(n), Value::Text("Pergunta")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, so one patch never carries over into the next.
    paradox::WriteTable("Orlisk1.DB", kFields, rows, options);
    std::string bytes = folder_.Read("Orlisk1.DB");
    c.patch(bytes);
    folder_.Write("Orlisk1.DB", bytes);
    // Reset after the image is built, so only the opening is measured.
    largest_allocation = 0;
    EXPECT_THROW_MESSAGE(Open("Orlisk1.DB"), vcl::EDatabaseError, c.message);
    EXPECT_LT(largest_allocation.load(), kSmallAllocation);
  }
}

TEST_F(HostileTest, SparseFileFarLargerThanMemoryIsRefusedByItsBlockChain) {
  std::vector<std::vector<Value>> rows = {{Value::Integer(1), Value::Text("Pergunta")}};
  paradox::WriteOptions options;
  options.BlockSizeKiB = 32;
  paradox::WriteTable("Orlisk1.DB", kFields, rows, options);
  std::string bytes = folder_.Read("Orlisk1.DB");
  // 65535 blocks of 32 KiB, the chain starting at the last, deep in the hole.
  PutLe16(bytes, 0x0C, 0xFFFF);
  // The first block of the chain is set to 65535, which starts just short of 2 GiB and so inside
  // the hole. Its zeroed header names no next block, so the chain ends there, while the field at
  // 0x10 names block 3 as the last.
  PutLe16(bytes, 0x0E, 0xFFFF);
  PutLe16(bytes, 0x10, 3);
  folder_.Write("Orlisk1.DB", bytes);
  MakeSparse("Orlisk1.DB", kHugeFile);
  EXPECT_THROW_MESSAGE(Open("Orlisk1.DB"), vcl::EDatabaseError,
                       "A tabela \"Orlisk1.DB\" está danificada: a sequência de blocos termina no "
                       "bloco 65535, mas o cabeçalho indica como último o bloco 3.\nDetalhe "
                       "técnico: block chain ends at block 65535, not at the last block the "
                       "header names (3) (offset 16).");
  EXPECT_LT(largest_allocation.load(), kSmallAllocation);
}

TEST_F(HostileTest, SparseTableClaimingMillionsOfRecordsIsToldByItsChainNotByMemory) {
  // One-byte records, 32 KiB blocks, one real record; the header counts 589
  // million, which the 18005 blocks of a 590 MB file could hold.
  const std::vector<Field> fields = {{"Letra", FieldType::Alpha, 1}};
  paradox::WriteOptions options;
  options.BlockSizeKiB = 32;
  paradox::WriteTable("Orlisk1.DB", fields, {{Value::Text("A")}}, options);
  std::string bytes = folder_.Read("Orlisk1.DB");
  // The bytes pass through unsigned char so that a value of 0x80 or more is not sign-extended into
  // the upper bits.
  const unsigned header = static_cast<unsigned char>(bytes[2]) |
                          static_cast<unsigned>(static_cast<unsigned char>(bytes[3])) << 8;
  // 18005 blocks of 32768 bytes make 589987840 bytes, enough for 589000000 one-byte records. The
  // claim therefore passes the checks on size, and only walking the chain shows that one record
  // exists.
  constexpr unsigned kBlocks = 18005;
  constexpr std::uint32_t kClaimed = 589000000;
  // Low byte first: 589000000 is 0x231B6D40, stored as 40 6D 1B 23 at offsets 6 to 9.
  for (int i = 0; i < 4; ++i) bytes[6 + i] = static_cast<char>((kClaimed >> (8 * i)) & 0xFF);
  PutLe16(bytes, 0x0C, kBlocks);
  folder_.Write("Orlisk1.DB", bytes);
  MakeSparse("Orlisk1.DB", header + std::uint64_t{kBlocks} * 32768);
  EXPECT_THROW_MESSAGE(Open("Orlisk1.DB"), vcl::EDatabaseError,
                       "A tabela \"Orlisk1.DB\" está danificada: o cabeçalho conta 589000000 "
                       "registros, mas os blocos guardam 1.\nDetalhe técnico: block chain holds 1 "
                       "records, but the header counts 589000000 (offset 6).");
  EXPECT_LT(largest_allocation.load(), kSmallAllocation);
}

// The address space the process uses now, in bytes (0 where it cannot be told).
std::uint64_t AddressSpaceInUse() {
  // The first number in statm is the total program size in pages, so it is multiplied by the page
  // size. A missing file or an unreadable number gives 0, on which the caller skips its test.
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  unsigned long pages = 0;
  const int read = std::fscanf(f, "%lu", &pages);
  std::fclose(f);
  return read == 1 ? std::uint64_t{pages} * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE))
                   : 0;
}

TEST_F(HostileTest, SoundTableLargerThanTheMemoryLeftIsToldAsLackOfMemory) {
#ifdef HOSTILE_SANITIZED
  GTEST_SKIP() << "the sanitizers need far more address space than the limit leaves";
#endif
  // 9000 full blocks: 295 MB of records, where 64 MiB are left.
  ti::WriteSparseChainTable("Orlisk1.DB", 9000);
  // Measured after the table is written, so what the writing left mapped is not taken out of the
  // 64 MiB.
  const std::uint64_t used = AddressSpaceInUse();
  if (used == 0) GTEST_SKIP() << "the address space in use cannot be told here";
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
  rlimit lower = before;
  // Only the soft limit drops; the hard one stays as it was, which lets the process restore the
  // old value below.
  lower.rlim_cur = used + (rlim_t{64} << 20);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &lower), 0);
  EXPECT_THROW_MESSAGE(Open("Orlisk1.DB"), vcl::EDatabaseError,
                       "Não foi possível abrir a tabela \"Orlisk1.DB\": não há memória suficiente.");
  ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
  // With the memory back, the same table opens whole.
  const paradox::Table table = paradox::Table::Open("Orlisk1.DB");
  EXPECT_EQ(table.RowCount(), 9000u * 162u);
}

// The header is left as written, so the block count it states, not the file's length, must decide
// how much is read. Rows and columns count from 0: row 19 is the twentieth record.
TEST_F(HostileTest, GoodTableAheadOfAHugeHoleOpensReadingOnlyItsBlocks) {
  std::vector<std::vector<Value>> rows;
  for (int n = 1; n <= 20; ++n) rows.push_back({Value::Integer(n), Value::Text("Pergunta")});
  paradox::WriteTable("Orlisk1.DB", kFields, rows);
  MakeSparse("Orlisk1.DB", kHugeFile);
  const paradox::Table table = paradox::Table::Open("Orlisk1.DB");
  EXPECT_EQ(table.RowCount(), 20u);
  EXPECT_EQ(table.GetInteger(19, 0), 20);
  EXPECT_LT(largest_allocation.load(), kSmallAllocation);
}

TEST_F(HostileTest, BlobColumnBesideAHugeBlobFileOpensAndRefusesTheValueAlone) {
  const std::vector<ti::ImageField> fields = {{FieldType::Short, 2, "Controle"},
                                              {FieldType::Memo, 20, "Sugestao"}};
  // Row 1 names a blob of 2 GiB deep in the .MB's hole; row 2 a crafted
  // single-blob block that claims 200 MiB in a block of one 4 KiB unit.
  std::string mb = ti::NewBlobFile();
  const std::uint32_t crafted = ti::AddSingleBlob(mb, "curto");
  // Clearing the low byte of the reference leaves the block's offset, 4096, and the length stands
  // 3 bytes into the block. Row 2's cell claims the same 209715200 bytes, so the two lengths agree
  // and the 4096-byte block is what refuses them.
  ti::PutLe32(mb, (crafted & ~0xFFu) + 3, 200u << 20);
  // Row 1's reference points to 0xF0000000 = 4026531840, inside the hole, where the zero read as a
  // block type is not the expected 2.
  const std::vector<std::string> records = {
      ti::Short(1) + ti::BlobCell(20, "", 0xF0000000u | 0xFF, 0x7FFFFFFFu),
      ti::Short(2) + ti::BlobCell(20, "", crafted, 200u << 20)};
  folder_.Write("Kestrova1.db", ti::BuildTable(fields, records));
  folder_.Write("Kestrova1.mb", mb);
  MakeSparse("Kestrova1.mb", kHugeFile);

  Open("Kestrova1.db");  // the .MB is not read to open the table
  EXPECT_LT(largest_allocation.load(), kSmallAllocation);

  const paradox::Table table = paradox::Table::Open("Kestrova1.db");
  const char* const messages[] = {
      "Não foi possível ler o valor da coluna \"Sugestao\" na linha 1 da tabela "
      "\"Kestrova1.db\": o arquivo \"Kestrova1.mb\", que guarda os textos longos, está "
      "danificado.\nDetalhe técnico: field Sugestao of row 1: block of type 0 where a "
      "single-blob block (type 2) was expected (offset 4026531840).",
      "Não foi possível ler o valor da coluna \"Sugestao\" na linha 2 da tabela "
      "\"Kestrova1.db\": o arquivo \"Kestrova1.mb\", que guarda os textos longos, está "
      "danificado.\nDetalhe técnico: field Sugestao of row 2: blob block of 4096 bytes cannot "
      "hold 209715200 bytes (offset 4096)."};
  for (std::size_t row = 0; row < 2; ++row) {
    SCOPED_TRACE(row + 1);
    // The table is used directly here, so the reader's own CorruptError arrives, and
    // TableErrorMessage turns it into the Portuguese text. The messages count rows from 1, Get
    // from 0.
    try {
      table.Get(row, 1);
      ADD_FAILURE() << "the blob was read";
    } catch (const paradox::CorruptError& e) {
      EXPECT_EQ(vcl::TableErrorMessage("Kestrova1.db", e), messages[row]);
    }
  }
  // Nothing was reset in this test, so the bound covers building the images, both openings and
  // both refused reads.
  EXPECT_LT(largest_allocation.load(), kSmallAllocation);
}

}  // namespace
