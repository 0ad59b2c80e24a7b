// SPDX-License-Identifier: MIT
// Stands in for a quiz program in the editor's tests, copied under the
// program's name. Started, it records where it was started and what it found
// there into the folder the environment variable QUIZEDITOR_REGISTRO names:
// "tabelas/", a copy of every file of its working directory, and then
// "registro.txt" (written whole under another name and renamed): its working
// directory, the number of arguments it was given, and its process id. Then
// it ends.
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  (void)argv;
  const char* destino = std::getenv("QUIZEDITOR_REGISTRO");
  if (!destino || !*destino) {
    std::fputs("QUIZEDITOR_REGISTRO is not set\n", stderr);
    return 2;
  }
  try {
    const fs::path registro = fs::u8path(destino);
    const fs::path aqui = fs::current_path();
    fs::create_directories(registro / "tabelas");
    for (const fs::directory_entry& e : fs::directory_iterator(aqui)) {
      if (e.is_regular_file())
        fs::copy_file(e.path(), registro / "tabelas" / e.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
#ifdef _WIN32
    const long id = _getpid();
#else
    const long id = static_cast<long>(getpid());
#endif
    const std::u8string pasta = aqui.u8string();
    {
      std::ofstream f(registro / "registro.txt.novo", std::ios::binary);
      f << std::string(pasta.begin(), pasta.end()) << '\n' << (argc - 1) << '\n' << id << '\n';
      if (!f.flush()) return 1;
    }
    fs::rename(registro / "registro.txt.novo", registro / "registro.txt");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
