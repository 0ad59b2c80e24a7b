// SPDX-License-Identifier: MIT
// The form text reader (a small tokenizer and a recursive-descent parser) and
// the reader that builds components from the parsed tree.
#include "vcl/Layout.h"

#include <cstdint>
#include <limits>

#include "unicode/Utf8.h"
#include "vcl/SysUtils.h"

namespace vcl {
namespace {

// Turns form text into a tree of TLayoutObject and then builds components from that tree.
// ParseLayout runs the text through a TParser, which keeps one token of lookahead in token_: the
// parse methods inspect it and call Advance to replace it, so text worth keeping is copied out
// first. TReader walks a parsed tree, creating a component, setting its properties and then going
// down into its children. Both stages report trouble as an EReadError carrying the file name and a
// line, which is why tree nodes keep line numbers.
enum class TTokenKind { Identifier, Integer, String, Symbol, EndOfText };

// A default token is EndOfText, so Advance can reset token_ and simply return when no text is
// left. Line is where the token starts.
struct TToken {
  TTokenKind Kind = TTokenKind::EndOfText;
  std::string Text;  // identifier, symbol, or the decoded string
  std::int64_t Integer = 0;
  int Line = 0;
};

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }

// Compares without regard to case for ASCII letters alone, independent of the locale; other bytes
// must match exactly. 'END' and 'end' are the same word.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Keeps a view of the text and a reference to the file name, so both must outlive the parser. One
// method per grammar rule; on return, each has consumed its construct and token_ holds whatever
// follows it.
class TParser {
 public:
  TParser(std::string_view text, const std::string& file_name)
      : text_(text), file_name_(file_name) {
    // A leading UTF-8 byte order mark is stepped over; Advance would otherwise refuse it as an
    // unexpected character.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    // Must come before the first Advance: the tokenizer copies bytes without checking them and
    // relies on the whole text being valid UTF-8.
    CheckEncoding();
    Advance();
  }

  TLayoutObject ParseRoot() {
    if (token_.Kind == TTokenKind::EndOfText) Fail(token_.Line, "o layout está vazio");
    TLayoutObject root = ParseObject();
    // A layout holds exactly one root object, so anything but blanks and comments after its 'end'
    // is an error.
    if (token_.Kind != TTokenKind::EndOfText) {
      Fail(token_.Line, "texto depois do fim do objeto " + root.Name + ": " + Describe(token_));
    }
    return root;
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& cause) const {
    throw EReadError(file_name_ + ", linha " + IntToStr(line) + ": " + cause);
  }

  // Walks the text sequence by sequence, keeping its own line count because line_ belongs to the
  // tokenizer and must still be 1 when reading starts. A length of 0 marks an invalid sequence.
  void CheckEncoding() const {
    int line = 1;
    for (std::size_t i = pos_; i < text_.size();) {
      if (text_[i] == '\n') ++line;
      const std::size_t length = unicode::SequenceLength(text_, i);
      if (length == 0) Fail(line, "o texto não está em UTF-8");
      i += length;
    }
  }

  static std::string Describe(const TToken& token) {
    switch (token.Kind) {
      case TTokenKind::Identifier:
        return "'" + token.Text + "'";
      case TTokenKind::Integer:
        return "o número " + std::to_string(token.Integer);
      case TTokenKind::String:
        return "um texto entre aspas";
      case TTokenKind::Symbol:
        return "'" + token.Text + "'";
      case TTokenKind::EndOfText:
        break;
    }
    return "o fim do arquivo";
  }

  void SkipBlanksAndComments() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      // Lines are counted here and nowhere else in the tokenizer. That works because a comment
      // stops before its newline and a string may not contain one. In a CR LF pair the CR is a
      // plain blank, so the pair counts once.
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
  }

  // Replaces token_ with the next token, choosing its kind from the first character. At the end of
  // the text it leaves EndOfText, and calling it again gives the same result.
  void Advance() {
    SkipBlanksAndComments();
    token_ = TToken{};
    token_.Line = line_;
    if (pos_ >= text_.size()) return;
    // A minus sign starts a number just when a digit follows it; '- 5' is refused as an unexpected
    // character.
    const char c = text_[pos_];
    if (IsIdentStart(c)) {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
      token_.Kind = TTokenKind::Identifier;
      token_.Text = std::string(text_.substr(start, pos_ - start));
    } else if (IsDigit(c) || (c == '-' && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1])) ||
               c == '$') {
      ReadInteger();
    } else if (c == '\'' || c == '#') {
      ReadString();
    } else if (std::string_view("=:[](),+<>{}.").find(c) != std::string_view::npos) {
      token_.Kind = TTokenKind::Symbol;
      token_.Text = std::string(1, c);
      ++pos_;
    } else {
      // Takes the whole UTF-8 sequence, so that the message shows an accented letter complete
      // rather than its first byte.
      const std::size_t length = unicode::SequenceLength(text_, pos_);
      Fail(line_, "caractere inesperado '" + std::string(text_.substr(pos_, length)) + "'");
    }
  }

  // A run of digits in the given base; fails on overflow or when empty.
  std::uint64_t ReadDigits(int base, const char* what) {
    std::uint64_t value = 0;
    const std::size_t start = pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      int digit;
      if (IsDigit(c)) {
        digit = c - '0';
      } else if (base == 16 && c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (base == 16 && c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        break;
      }
      // Tests before multiplying, since unsigned arithmetic would wrap silently. In base 10 with
      // value 1844674407370955161, digit 5 passes and gives the 64-bit maximum, while digit 6
      // lowers the bound to 1844674407370955160 and fails.
      if (value > (std::numeric_limits<std::uint64_t>::max() - static_cast<unsigned>(digit)) /
                      static_cast<unsigned>(base)) {
        Fail(line_, std::string(what) + " grande demais");
      }
      value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
      ++pos_;
    }
    // Catches a prefix with nothing behind it, such as '$' or '#' followed by a blank.
    if (pos_ == start) Fail(line_, std::string("faltam os algarismos de ") + what);
    return value;
  }

  void ReadInteger() {
    bool negative = false;
    if (text_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    int base = 10;
    if (pos_ < text_.size() && text_[pos_] == '$') {
      base = 16;
      ++pos_;
    }
    const std::uint64_t magnitude = ReadDigits(base, "um número");
    // Without this, '12abc' would split into the number 12 and the identifier abc, and '1.5' into
    // three tokens, giving a confusing error later on.
    if (pos_ < text_.size() && (IsIdentChar(text_[pos_]) || text_[pos_] == '.')) {
      Fail(line_, "número malformado");
    }
    // The negative range reaches one further: 9223372036854775808 is accepted after a minus sign
    // and refused without it.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    if (magnitude > limit) Fail(line_, "número grande demais");
    token_.Kind = TTokenKind::Integer;
    // Negating while still unsigned avoids signed overflow for the lowest value. For 7, 0 - 7
    // wraps to 2^64 - 7, which converts to -7.
    token_.Integer =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  }

  // Quoted parts and #code characters written next to each other.
  void ReadString() {
    token_.Kind = TTokenKind::String;
    // Parts that touch form one token: 'A'#66'C' gives ABC, and #$41 gives A. A blank ends the
    // token; joining across blanks or lines takes a '+', handled in ParseConcatenatedString.
    while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
      if (text_[pos_] == '#') {
        ++pos_;
        int base = 10;
        if (pos_ < text_.size() && text_[pos_] == '$') {
          base = 16;
          ++pos_;
        }
        const std::uint64_t code = ReadDigits(base, "um código de caractere");
        // Surrogates and values above 0x10FFFF are not characters that UTF-8 can encode.
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
          Fail(line_, "código de caractere inválido #" + std::to_string(code));
        }
        unicode::AppendUtf8(token_.Text, static_cast<std::uint32_t>(code));
        continue;
      }
      ++pos_;
      for (;;) {
        // A string must close on its own line, so a forgotten quote is reported where it happened
        // instead of swallowing the lines below.
        if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r') {
          Fail(line_, "texto sem a aspa final");
        }
        // A doubled quote stands for one quote and a single one closes the part: 'It''s' reads as
        // It's. Comparing bytes is enough, because no byte of a multi-byte UTF-8 sequence equals
        // an ASCII quote.
        if (text_[pos_] == '\'') {
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
            token_.Text += '\'';
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        token_.Text += text_[pos_++];
      }
    }
  }

  bool IsSymbol(const char* symbol) const {
    return token_.Kind == TTokenKind::Symbol && token_.Text == symbol;
  }
  bool IsWord(const char* word) const {
    return token_.Kind == TTokenKind::Identifier && SameWord(token_.Text, word);
  }

  void Expect(const char* symbol, const std::string& context) {
    if (!IsSymbol(symbol)) {
      Fail(token_.Line, "esperava-se '" + std::string(symbol) + "' " + context + ", encontrou-se " +
                            Describe(token_));
    }
    Advance();
  }

  std::string ExpectIdentifier(const std::string& what) {
    if (token_.Kind != TTokenKind::Identifier) {
      Fail(token_.Line, "esperava-se " + what + ", encontrou-se " + Describe(token_));
    }
    // Copied before Advance, which overwrites token_.
    std::string name = token_.Text;
    Advance();
    return name;
  }

  // Reads 'object Name: Class', then properties and nested objects in any mix until 'end'. They go
  // to separate lists, so the order within each list is kept but not how the two were interleaved.
  TLayoutObject ParseObject() {
    TLayoutObject object;
    object.Line = token_.Line;
    if (IsWord("inherited") || IsWord("inline")) {
      Fail(token_.Line, "objetos herdados (" + token_.Text + ") não são suportados");
    }
    if (!IsWord("object")) {
      Fail(token_.Line, "esperava-se 'object', encontrou-se " + Describe(token_));
    }
    Advance();
    object.Name = ExpectIdentifier("o nome do objeto");
    Expect(":", "depois do nome do objeto " + object.Name);
    object.ClassName = ExpectIdentifier("a classe do objeto " + object.Name);
    for (;;) {
      if (token_.Kind == TTokenKind::EndOfText) {
        // Names the object and its opening line as well, since the end of the file says little
        // about which 'end' is missing.
        Fail(token_.Line,
             "falta o 'end' do objeto " + object.Name + " (linha " + IntToStr(object.Line) + ")");
      }
      if (IsWord("end")) {
        Advance();
        return object;
      }
      // The unsupported words are sent to ParseObject too, so that its specific message is given
      // instead of one about a malformed property.
      if (IsWord("object") || IsWord("inherited") || IsWord("inline")) {
        object.Children.push_back(ParseObject());
      } else {
        object.Properties.push_back(ParseProperty());
      }
    }
  }

  TLayoutProperty ParseProperty() {
    TLayoutProperty property;
    property.Line = token_.Line;
    property.Name = ExpectIdentifier("o nome de uma propriedade, 'object' ou 'end'");
    // Dotted names are joined into one string, so Font.Size becomes a single property called
    // "Font.Size".
    while (IsSymbol(".")) {
      Advance();
      property.Name += "." + ExpectIdentifier("uma parte do nome " + property.Name);
    }
    Expect("=", "depois de " + property.Name);
    property.Value = ParseValue(property.Name, property.Line);
    return property;
  }

  std::string ParseConcatenatedString() {
    std::string text = token_.Text;
    Advance();
    while (IsSymbol("+")) {
      Advance();
      if (token_.Kind != TTokenKind::String) {
        Fail(token_.Line, "esperava-se um texto depois de '+', encontrou-se " + Describe(token_));
      }
      text += token_.Text;
      Advance();
    }
    return text;
  }

  // Picks the value's kind from its first token and leaves token_ just past the value. property
  // and property_line serve the error messages.
  TPropertyValue ParseValue(const std::string& property, int property_line) {
    TPropertyValue value;
    const int line = token_.Line;
    if (token_.Kind == TTokenKind::Integer) {
      value.Kind = TPropertyValue::TKind::Integer;
      value.Integer = token_.Integer;
      Advance();
    } else if (token_.Kind == TTokenKind::String) {
      value.Kind = TPropertyValue::TKind::String;
      // 'end' and 'object' are not taken as values, so that a property left without one is
      // reported as such instead of consuming the word that closes or opens an object.
      value.Text = ParseConcatenatedString();
    } else if (token_.Kind == TTokenKind::Identifier && !IsWord("end") && !IsWord("object")) {
      if (IsWord("True") || IsWord("False")) {
        value.Kind = TPropertyValue::TKind::Boolean;
        value.Boolean = IsWord("True");
      } else {
        value.Kind = TPropertyValue::TKind::Identifier;
        value.Text = token_.Text;
      }
      Advance();
    } else if (IsSymbol("[")) {
      value.Kind = TPropertyValue::TKind::Set;
      Advance();
      // An empty set is valid, but after a comma another element is required: [a, b] passes and
      // [a, ] fails.
      if (!IsSymbol("]")) {
        for (;;) {
          value.Items.push_back(ExpectIdentifier("um elemento do conjunto de " + property));
          if (IsSymbol("]")) break;
          Expect(",", "entre os elementos do conjunto de " + property);
        }
      }
      Advance();
    } else if (IsSymbol("(")) {
      value.Kind = TPropertyValue::TKind::StringList;
      Advance();
      // Items are separated by blanks alone, while '+' joins pieces of one item: ('a' 'b' + 'c')
      // gives two items, a and bc. The end of the text also fails the check inside, so an unclosed
      // list cannot loop forever.
      while (!IsSymbol(")")) {
        if (token_.Kind != TTokenKind::String) {
          Fail(token_.Line, "esperava-se um texto ou ')' na lista de " + property +
                                " (aberta na linha " + IntToStr(line) + "), encontrou-se " +
                                Describe(token_));
        }
        value.Items.push_back(ParseConcatenatedString());
      }
      Advance();
    } else if (IsSymbol("{") || IsSymbol("<")) {
      Fail(line, "valores binários e coleções não são suportados (" + property + ")");
    } else {
      // Reported at the property's line, because the token found instead is often on a later one.
      Fail(property_line, "falta o valor de " + property + ", encontrou-se " + Describe(token_));
    }
    return value;
  }

  std::string_view text_;
  const std::string& file_name_;
  std::size_t pos_ = 0;
  int line_ = 1;
  TToken token_;
};

}  // namespace

// The parser lives just for this expression, so its borrowed text and name stay valid; the
// returned tree owns its strings.
TLayoutObject ParseLayout(std::string_view Text, const std::string& FileName) {
  return TParser(Text, FileName).ParseRoot();
}

namespace {

// An event needs "On", then a capital, and an identifier as its value. OnClick = ButtonClick is
// one; OnTop = True is not, since its value is Boolean, and neither is a property called Online.
bool IsEventName(const std::string& property, const TPropertyValue& value) {
  return property.size() > 2 && property.compare(0, 2, "On") == 0 && property[2] >= 'A' &&
         property[2] <= 'Z' && value.Kind == TPropertyValue::TKind::Identifier;
}

}  // namespace

TReader::TReader(TComponent& Root, const std::string& FileName, const THandlers& Handlers)
    : root_(Root), file_name_(FileName), handlers_(Handlers) {}

void TReader::Fail(int Line, const std::string& Cause) const {
  throw EReadError(file_name_ + ", linha " + IntToStr(Line) + ": " + Cause);
}

// Applies the properties in the order written. Errors raised by the component know nothing of the
// file, so the catch adds its name and the property's line.
void TReader::ReadProperties(TComponent& Component, const TLayoutObject& Object) {
  for (const TLayoutProperty& property : Object.Properties) {
    try {
      if (IsEventName(property.Name, property.Value)) {
        auto handler = handlers_.find(property.Value.Text);
        if (handler == handlers_.end()) {
          throw EReadError("o método publicado " + property.Value.Text + " não existe (evento " +
                           property.Name + " de " + Object.Name + ")");
        }
        // An entry with a Key function is bound as a key event; otherwise its Notify function is
        // used.
        if (handler->second.Key) {
          Component.SetKeyEvent(property.Name, handler->second.Key);
        } else {
          Component.SetEvent(property.Name, handler->second.Notify);
        }
      } else {
        Component.ReadProperty(property.Name, property.Value);
      }
    } catch (const EReadError& error) {
      Fail(property.Line, error.Message());
    }
  }
}

void TReader::ReadChildren(TComponent& Parent, const TLayoutObject& Object) {
  for (const TLayoutObject& child : Object.Children) ReadComponent(Parent, child);
}

// Creates the component, names it, attaches it and then fills it. Parent is the enclosing object,
// whereas the owner is the root at any depth.
void TReader::ReadComponent(TComponent& Parent, const TLayoutObject& Object) {
  // Names share one space across the whole layout, as the root owns everything created here.
  // Checking first means a duplicate creates nothing.
  if (Object.Name == root_.Name() || root_.FindComponent(Object.Name) != nullptr) {
    Fail(Object.Line, "o nome " + Object.Name + " já existe neste layout");
  }
  TComponent* component = nullptr;
  try {
    component = CreateComponent(Object.ClassName, &root_);
    component->SetName(Object.Name);
    created_.push_back(component);
    // Below the root, attaching is always attempted, so a parent that does not suit is reported.
    // Directly in the root, a component whose HasParent is false is just owned.
    if (&Parent != &root_ || component->HasParent()) component->SetParentComponent(&Parent);
  } catch (const EReadError& error) {
    Fail(Object.Line, error.Message());
  }
  // Kept outside the try block: errors from here on already carry a file and line, and catching
  // them above would prefix them a second time.
  ReadProperties(*component, Object);
  ReadChildren(*component, Object);
}

}  // namespace vcl
