// SPDX-License-Identifier: MIT
// The classic look: style, palette, the form font and the system colours.
#pragma once

#include <QColor>
#include <QFont>
#include <string>
#include <vector>

#include "vcl/Classes.h"

namespace vcl::look {

// Registers the classic form font with Qt once, when the system has it.
void RegisterClassicFonts();

// Sets the classic style, palette and font on the running Qt application
// (on Windows only the font: the native look stays).
void ApplyClassicLook();

// The colour a layout value names: a system colour (clBtnFace,
// clWindowText, ...), a fixed colour (clRed, ...) or an integer $00BBGGRR.
// Throws EReadError naming the property for anything else.
QColor ColorOf(const std::string& Property, const TPropertyValue& Value);

// The font of a form: Name, Height (negative: character height in design
// pixels) and Style set, scaled from DesignPixelsPerInch to the screen.
// "MS Sans Serif", a bitmap face, is used only at 96 pixels per inch and a
// device pixel ratio of 1; elsewhere Tahoma (or a plain sans) of the same
// size takes its place.
QFont FontOf(const std::string& Name, int Height, const std::vector<std::string>& Style,
             int DesignPixelsPerInch);

}  // namespace vcl::look
