// SPDX-License-Identifier: MIT
#include "PastaDoBanco.h"

#ifdef _WIN32

#include <windows.h>

#include <cstring>
#include <string>

#include "PerfilCompilado.h"

namespace principal {
namespace {

// The installation's entry, written by the installer.
constexpr const wchar_t* kChave =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Questionario";

// The profile's names and tables are ASCII.
std::wstring Largo(const char* Texto) { return std::wstring(Texto, Texto + std::strlen(Texto)); }

// Removes trailing separators so that two spellings of a folder compare equal: "C:\Quiz\" becomes
// "C:\Quiz". The length limit of 3 keeps a drive root such as "C:\" whole.
std::wstring SemBarraFinal(std::wstring Pasta) {
  while (Pasta.size() > 3 && (Pasta.back() == L'\\' || Pasta.back() == L'/')) Pasta.pop_back();
  return Pasta;
}

// Returns an empty string on failure. The first call gives the size with the terminating null, the
// second the length without it; a result not below the buffer size means the folder changed to a
// longer one in between.
std::wstring PastaAtual() {
  const DWORD tamanho = GetCurrentDirectoryW(0, nullptr);
  if (tamanho == 0) return {};
  std::wstring pasta(tamanho, L'\0');
  const DWORD escritos = GetCurrentDirectoryW(tamanho, pasta.data());
  if (escritos == 0 || escritos >= tamanho) return {};
  pasta.resize(escritos);
  return SemBarraFinal(pasta);
}

std::wstring PastaDoPrograma() {
  std::wstring caminho(MAX_PATH, L'\0');
  for (;;) {
    const DWORD escritos =
        GetModuleFileNameW(nullptr, caminho.data(), static_cast<DWORD>(caminho.size()));
    if (escritos == 0) return {};
    // A truncated path fills the whole buffer, so only a smaller count proves that the path is
    // complete. Otherwise the buffer doubles, 260 to 520 and so on, until a size above 32768 has
    // also failed.
    if (escritos < caminho.size()) {
      caminho.resize(escritos);
      break;
    }
    if (caminho.size() > 32768) return {};
    caminho.resize(caminho.size() * 2);
  }
  const std::size_t barra = caminho.find_last_of(L"\\/");
  if (barra == std::wstring::npos) return {};
  return SemBarraFinal(caminho.substr(0, barra));
}

// A folder of that name counts too, and any failure to read the attributes counts as absent.
bool Existe(const std::wstring& Arquivo) {
  return GetFileAttributesW(Arquivo.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Folder names compare as Windows compares them: without regard to case.
bool MesmaPasta(const std::wstring& A, const std::wstring& B) {
  // An empty string stands for a failed lookup, so it must not match, not even another empty one.
  return !A.empty() && CompareStringOrdinal(A.c_str(), static_cast<int>(A.size()), B.c_str(),
                                            static_cast<int>(B.size()), TRUE) == CSTR_EQUAL;
}

// Reads a string value in two steps, size then content. A missing value, another type or a failed
// read gives an empty string.
std::wstring ValorDaInstalacao(HKEY Raiz, const std::wstring& Nome) {
  DWORD bytes = 0;
  if (RegGetValueW(Raiz, kChave, Nome.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
          ERROR_SUCCESS ||
      bytes == 0)
    return {};
  // The size is in bytes: 10 bytes, four characters and a null, give 5 + 1 wide characters.
  std::wstring valor(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(valor.size() * sizeof(wchar_t));
  if (RegGetValueW(Raiz, kChave, Nome.c_str(), RRF_RT_REG_SZ, nullptr, valor.data(), &bytes) !=
      ERROR_SUCCESS)
    return {};
  // Cuts at the first null, since the comparison of folders uses the full length of the string.
  valor.resize(wcsnlen(valor.c_str(), valor.size()));
  return valor;
}

}  // namespace

void EntrarNaPastaDoBancoInstalado() {
  const std::wstring atual = PastaAtual();
  // Without this check the paths below would start with a backslash and point at the drive's root.
  if (atual.empty()) return;
  if (Existe(atual + L"\\" + Largo(perfil::TabelaPerguntas)) ||
      Existe(atual + L"\\" + Largo(perfil::TabelaAlternativas)))
    return;
  const std::wstring programa = PastaDoPrograma();
  if (!MesmaPasta(atual, programa)) return;
  // The user's own entry is tried before the machine-wide one. If its folder is missing or cannot
  // be entered, the loop goes on, and if both fail the current folder stays unchanged.
  for (HKEY raiz : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    if (!MesmaPasta(SemBarraFinal(ValorDaInstalacao(raiz, L"InstallLocation")), programa)) continue;
    const std::wstring banco = ValorDaInstalacao(raiz, L"Banco " + Largo(perfil::Nome));
    if (!banco.empty() && SetCurrentDirectoryW(banco.c_str())) return;
  }
}

}  // namespace principal

#else

namespace principal {

// Does nothing on other systems, so WinMain can call it without a platform check.
void EntrarNaPastaDoBancoInstalado() {}

}  // namespace principal

#endif
