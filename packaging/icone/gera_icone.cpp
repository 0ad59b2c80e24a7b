// SPDX-License-Identifier: MIT
// Turns the icon's text drawing into a Windows .ico and into the icons of the
// freedesktop hicolor theme: an SVG and an RGBA PNG per size asked for. The
// .ico holds first the drawing itself (32 x 32, 4 bits per pixel, 16-colour
// palette, transparency mask), for the oldest readers, then an RGBA PNG image
// for each size Windows asks for, 16 to 256, so that it stays sharp at 144
// and 192 DPI and in large views.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kLado = 32;
// The sizes of the .ico's PNG images: the small and large icons at 100 % to
// 300 % scaling, and the 256 x 256 image of Explorer's largest views.
constexpr int kTamanhosIco[] = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};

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

using Rgba = std::array<std::uint8_t, 4>;

// A square RGBA image, rows from the top.
struct Imagem {
  int Lado = 0;
  std::vector<Rgba> Pixels;  // Lado * Lado, row by row
  const Rgba& At(int X, int Y) const { return Pixels[static_cast<std::size_t>(Y * Lado + X)]; }
};

Imagem DoDesenho(const Desenho& D) {
  Imagem im{kLado, {}};
  for (const std::string& l : D.Linhas) {
    for (char c : l) {
      if (c == '.') {
        im.Pixels.push_back({0, 0, 0, 0});
      } else {
        const auto& cor = D.Paleta[D.Indice.at(c)];
        im.Pixels.push_back({cor[0], cor[1], cor[2], 0xFF});
      }
    }
  }
  return im;
}

// The drawing at another size. Larger sizes repeat pixels (nearest
// neighbour), so the pixel drawing stays sharp; smaller ones average the
// area each new pixel covers, weighting colours by their opacity.
Imagem Redimensionar(const Imagem& Origem, int Lado) {
  Imagem im{Lado, {}};
  const int n = Origem.Lado;
  if (Lado >= n) {
    for (int y = 0; y < Lado; ++y)
      for (int x = 0; x < Lado; ++x) im.Pixels.push_back(Origem.At(x * n / Lado, y * n / Lado));
    return im;
  }
  // In units of 1/(n * Lado) of the drawing: new pixel k spans [k*n, (k+1)*n),
  // source pixel j spans [j*Lado, (j+1)*Lado).
  auto cobertura = [&](int K, int J) {
    int de = std::max(K * n, J * Lado), ate = std::min((K + 1) * n, (J + 1) * Lado);
    return std::max(0, ate - de);
  };
  for (int y = 0; y < Lado; ++y) {
    for (int x = 0; x < Lado; ++x) {
      double soma[3] = {0, 0, 0}, alfa = 0, area = 0;
      for (int j = y * n / Lado; j < n && j * Lado < (y + 1) * n; ++j) {
        for (int i = x * n / Lado; i < n && i * Lado < (x + 1) * n; ++i) {
          double peso = static_cast<double>(cobertura(y, j)) * cobertura(x, i);
          const Rgba& p = Origem.At(i, j);
          double a = peso * p[3] / 255.0;
          for (int c = 0; c < 3; ++c) soma[c] += a * p[c];
          alfa += a;
          area += peso;
        }
      }
      Rgba r{0, 0, 0, 0};
      if (alfa > 0) {
        for (int c = 0; c < 3; ++c) r[c] = static_cast<std::uint8_t>(std::lround(soma[c] / alfa));
        r[3] = static_cast<std::uint8_t>(std::lround(255.0 * alfa / area));
      }
      im.Pixels.push_back(r);
    }
  }
  return im;
}

// RGBA PNG; the image data is kept in stored (uncompressed) deflate blocks.
std::string Png(const Imagem& Im) {
  std::string linhas;
  for (int y = 0; y < Im.Lado; ++y) {
    linhas += '\0';  // filter: none
    for (int x = 0; x < Im.Lado; ++x)
      for (std::uint8_t v : Im.At(x, y)) linhas += static_cast<char>(v);
  }
  std::string ihdr;
  U32Be(ihdr, static_cast<std::uint32_t>(Im.Lado));
  U32Be(ihdr, static_cast<std::uint32_t>(Im.Lado));
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  std::string zlib = "\x78\x01";
  constexpr std::size_t kMaiorBloco = 0xFFFF;
  for (std::size_t de = 0; de < linhas.size(); de += kMaiorBloco) {
    std::size_t tamanho = std::min(kMaiorBloco, linhas.size() - de);
    zlib += de + tamanho == linhas.size() ? '\x01' : '\x00';  // stored; last or not
    U16(zlib, static_cast<std::uint32_t>(tamanho));
    U16(zlib, static_cast<std::uint32_t>(~tamanho & 0xFFFF));
    zlib.append(linhas, de, tamanho);
  }
  U32Be(zlib, Adler32(linhas));

  std::string png = "\x89PNG\r\n\x1a\n";
  Bloco(png, "IHDR", ihdr);
  Bloco(png, "IDAT", zlib);
  Bloco(png, "IEND", "");
  return png;
}

// The drawing as SVG: one square per pixel, runs of one colour in a row
// joined into one rectangle, drawn with crisp edges at any size.
std::string Svg(const Desenho& D) {
  std::ostringstream s;
  s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kLado << "\" height=\"" << kLado
    << "\" viewBox=\"0 0 " << kLado << ' ' << kLado << "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < kLado; ++y) {
    const std::string& l = D.Linhas[static_cast<std::size_t>(y)];
    for (int x = 0; x < kLado;) {
      char c = l[static_cast<std::size_t>(x)];
      int fim = x + 1;
      while (fim < kLado && l[static_cast<std::size_t>(fim)] == c) ++fim;
      if (c != '.') {
        const auto& cor = D.Paleta[D.Indice.at(c)];
        char rgb[8];
        std::snprintf(rgb, sizeof rgb, "#%02x%02x%02x", cor[0], cor[1], cor[2]);
        s << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << fim - x
          << "\" height=\"1\" fill=\"" << rgb << "\"/>\n";
      }
      x = fim;
    }
  }
  s << "</svg>\n";
  return s.str();
}

// One 4-bit image: BITMAPINFOHEADER, palette, colour rows and mask rows,
// both bottom-up; transparent pixels have colour 0 and mask bit 1.
// Each PNG is stored whole, as Windows reads them since Vista; a width or
// height of 256 is written as 0 in the directory.
std::string Ico(const Desenho& D, const std::vector<std::pair<int, std::string>>& Pngs) {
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
  const std::uint32_t imagens = static_cast<std::uint32_t>(1 + Pngs.size());
  std::string ico;
  U16(ico, 0);
  U16(ico, 1);  // icon
  U16(ico, imagens);
  std::uint32_t posicao = 6 + 16 * imagens;
  ico += static_cast<char>(kLado);
  ico += static_cast<char>(kLado);
  ico += static_cast<char>(16);  // colours
  ico += '\0';
  U16(ico, 1);
  U16(ico, 4);
  U32(ico, static_cast<std::uint32_t>(bmp.size()));
  U32(ico, posicao);
  posicao += static_cast<std::uint32_t>(bmp.size());
  std::string dados = bmp;
  for (const auto& [lado, png] : Pngs) {
    ico += static_cast<char>(lado >= 256 ? 0 : lado);
    ico += static_cast<char>(lado >= 256 ? 0 : lado);
    ico += '\0';  // no palette
    ico += '\0';
    U16(ico, 1);
    U16(ico, 32);
    U32(ico, static_cast<std::uint32_t>(png.size()));
    U32(ico, posicao);
    posicao += static_cast<std::uint32_t>(png.size());
    dados += png;
  }
  return ico + dados;
}

void Gravar(const std::filesystem::path& Arquivo, const std::string& Bytes) {
  std::error_code erro;
  std::filesystem::create_directories(Arquivo.parent_path(), erro);
  std::ofstream f(Arquivo, std::ios::binary | std::ios::trunc);
  f << Bytes;
  f.close();
  if (!f) throw std::runtime_error(Arquivo.string() + ": não foi possível gravar o arquivo");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "Uso: gera_icone DESENHO.txt SAIDA.ico PASTA_HICOLOR NOME [TAMANHO...]\n"
                 "Grava o ícone do Windows (16 a 256) em SAIDA.ico e, no tema hicolor em\n"
                 "PASTA_HICOLOR, NOME.svg em scalable/apps e NOME.png em TxT/apps para cada\n"
                 "TAMANHO T.\n";
    return 2;
  }
  try {
    Desenho d = Ler(argv[1]);
    const Imagem original = DoDesenho(d);
    std::vector<std::pair<int, std::string>> pngs;
    for (int lado : kTamanhosIco) pngs.emplace_back(lado, Png(Redimensionar(original, lado)));
    Gravar(argv[2], Ico(d, pngs));
    const std::filesystem::path hicolor = argv[3];
    const std::string nome = argv[4];
    Gravar(hicolor / "scalable" / "apps" / (nome + ".svg"), Svg(d));
    for (int k = 5; k < argc; ++k) {
      const std::string t = argv[k];
      std::size_t fim = 0;
      int lado = 0;
      try {
        lado = std::stoi(t, &fim);
      } catch (const std::exception&) {
        fim = 0;
      }
      if (fim != t.size() || lado < 1 || lado > 1024)
        throw std::runtime_error("tamanho inválido: " + t);
      Gravar(hicolor / (t + "x" + t) / "apps" / (nome + ".png"), Png(Redimensionar(original, lado)));
    }
  } catch (const std::exception& e) {
    std::cerr << "gera_icone: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
