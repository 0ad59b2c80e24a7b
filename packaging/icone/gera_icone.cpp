// Turns the icon's text drawing into a PNG (RGBA) and a Windows .ico (one
// 32 x 32 image, 4 bits per pixel, 16-colour palette, transparency mask).
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLado = 32;

struct Desenho {
  std::vector<std::array<std::uint8_t, 3>> Paleta;  // RGB, in file order
  std::map<char, int> Indice;                       // palette character -> index
  std::vector<std::string> Linhas;                  // kLado rows of kLado characters
};

[[noreturn]] void Falhar(const std::string& Arquivo, int Linha, const std::string& Motivo) {
  throw std::runtime_error(Arquivo + ", linha " + std::to_string(Linha) + ": " + Motivo);
}

Desenho Ler(const std::string& Arquivo) {
  std::ifstream f(Arquivo);
  if (!f) throw std::runtime_error(Arquivo + ": não foi possível ler o arquivo");
  Desenho d;
  std::string linha;
  for (int n = 1; std::getline(f, linha); ++n) {
    if (linha.empty() || linha[0] == '#') continue;
    if (linha.size() == 8 && linha[1] == ' ') {
      if (d.Paleta.size() == 16) Falhar(Arquivo, n, "a paleta tem mais de 16 cores");
      unsigned long rgb = std::stoul(linha.substr(2), nullptr, 16);
      d.Indice[linha[0]] = static_cast<int>(d.Paleta.size());
      d.Paleta.push_back({static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                          static_cast<std::uint8_t>(rgb)});
      continue;
    }
    if (linha.size() != kLado) Falhar(Arquivo, n, "a linha do desenho não tem 32 pixels");
    for (char c : linha) {
      if (c != '.' && !d.Indice.contains(c))
        Falhar(Arquivo, n, std::string("cor fora da paleta: ") + c);
    }
    d.Linhas.push_back(linha);
  }
  if (d.Paleta.size() != 16) throw std::runtime_error(Arquivo + ": a paleta deve ter 16 cores");
  if (d.Linhas.size() != kLado)
    throw std::runtime_error(Arquivo + ": o desenho deve ter 32 linhas");
  return d;
}

void U16(std::string& S, std::uint32_t V) {
  S += static_cast<char>(V & 0xFF);
  S += static_cast<char>((V >> 8) & 0xFF);
}
void U32(std::string& S, std::uint32_t V) {
  U16(S, V & 0xFFFF);
  U16(S, V >> 16);
}
void U32Be(std::string& S, std::uint32_t V) {
  for (int k = 3; k >= 0; --k) S += static_cast<char>((V >> (8 * k)) & 0xFF);
}

std::uint32_t Crc32(const std::string& S) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : S) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const std::string& S) {
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : S) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void Bloco(std::string& Png, const char* Tipo, const std::string& Dados) {
  U32Be(Png, static_cast<std::uint32_t>(Dados.size()));
  std::string corpo = std::string(Tipo) + Dados;
  Png += corpo;
  U32Be(Png, Crc32(corpo));
}

// RGBA PNG; the image data is one stored (uncompressed) deflate block.
std::string Png(const Desenho& D) {
  std::string linhas;
  for (const std::string& l : D.Linhas) {
    linhas += '\0';  // filter: none
    for (char c : l) {
      if (c == '.') {
        linhas.append(4, '\0');
      } else {
        for (std::uint8_t v : D.Paleta[D.Indice.at(c)]) linhas += static_cast<char>(v);
        linhas += static_cast<char>(0xFF);
      }
    }
  }
  std::string ihdr;
  U32Be(ihdr, kLado);
  U32Be(ihdr, kLado);
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  std::string zlib = "\x78\x01";
  zlib += '\x01';  // last block, stored
  U16(zlib, static_cast<std::uint32_t>(linhas.size()));
  U16(zlib, static_cast<std::uint32_t>(~linhas.size() & 0xFFFF));
  zlib += linhas;
  U32Be(zlib, Adler32(linhas));

  std::string png = "\x89PNG\r\n\x1a\n";
  Bloco(png, "IHDR", ihdr);
  Bloco(png, "IDAT", zlib);
  Bloco(png, "IEND", "");
  return png;
}

// One 4-bit image: BITMAPINFOHEADER, palette, colour rows and mask rows,
// both bottom-up; transparent pixels have colour 0 and mask bit 1.
std::string Ico(const Desenho& D) {
  std::string bmp;
  U32(bmp, 40);
  U32(bmp, kLado);
  U32(bmp, 2 * kLado);  // colour image and mask
  U16(bmp, 1);
  U16(bmp, 4);
  U32(bmp, 0);
  U32(bmp, kLado * kLado / 2 + kLado * kLado / 8);
  U32(bmp, 0);
  U32(bmp, 0);
  U32(bmp, 16);
  U32(bmp, 0);
  for (const auto& c : D.Paleta) {
    bmp += static_cast<char>(c[2]);
    bmp += static_cast<char>(c[1]);
    bmp += static_cast<char>(c[0]);
    bmp += '\0';
  }
  for (int y = kLado - 1; y >= 0; --y) {
    for (int x = 0; x < kLado; x += 2) {
      auto idx = [&](int X) {
        char c = D.Linhas[y][X];
        return c == '.' ? 0 : D.Indice.at(c);
      };
      bmp += static_cast<char>((idx(x) << 4) | idx(x + 1));
    }
  }
  for (int y = kLado - 1; y >= 0; --y) {
    for (int x = 0; x < kLado; x += 8) {
      int bits = 0;
      for (int k = 0; k < 8; ++k) bits |= (D.Linhas[y][x + k] == '.' ? 1 : 0) << (7 - k);
      bmp += static_cast<char>(bits);
    }
  }
  std::string ico;
  U16(ico, 0);
  U16(ico, 1);  // icon
  U16(ico, 1);  // one image
  ico += static_cast<char>(kLado);
  ico += static_cast<char>(kLado);
  ico += static_cast<char>(16);  // colours
  ico += '\0';
  U16(ico, 1);
  U16(ico, 4);
  U32(ico, static_cast<std::uint32_t>(bmp.size()));
  U32(ico, 22);
  return ico + bmp;
}

void Gravar(const std::string& Arquivo, const std::string& Bytes) {
  std::ofstream f(Arquivo, std::ios::binary | std::ios::trunc);
  f << Bytes;
  f.close();
  if (!f) throw std::runtime_error(Arquivo + ": não foi possível gravar o arquivo");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "Uso: gera_icone DESENHO.txt SAIDA.png SAIDA.ico\n";
    return 2;
  }
  try {
    Desenho d = Ler(argv[1]);
    Gravar(argv[2], Png(d));
    Gravar(argv[3], Ico(d));
  } catch (const std::exception& e) {
    std::cerr << "gera_icone: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
