// SPDX-License-Identifier: MIT
// Texts written in HTML or Markdown, as the plain text the quiz window shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quizbanco {

// The text an HTML fragment shows, through libxml2's HTML parser: entities
// decoded, runs of white space made one space (kept inside <pre>),
// paragraphs, list items, headings, table rows and <br> made line breaks,
// links and other inline elements reduced to their text. Images and other
// embedded media, scripts and style sheets are left out, each described in
// Omitidos ("imagem \"gato.png\""). Formatado, when given, is set to
// whether the text had formatting that plain text loses (any element but
// paragraphs, line breaks and plain <div> and <span>). Throws nothing.
std::string HtmlParaTexto(std::string_view Html, std::vector<std::string>& Omitidos,
                          bool* Formatado = nullptr);

// The text a CommonMark text shows: converted to HTML by cmark, then as
// HtmlParaTexto. Throws nothing.
std::string MarkdownParaTexto(std::string_view Markdown, std::vector<std::string>& Omitidos,
                              bool* Formatado = nullptr);

}  // namespace quizbanco
