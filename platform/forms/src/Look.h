// SPDX-License-Identifier: MIT
// The classic look: style, palette, the form font and the system colours.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string>
#include <vector>

#include "vcl/Classes.h"

class QWidget;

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

// True when the bitmap face draws every character of the text as it should:
// it was made for Windows-1252, and of that code page it draws ƒ, ˆ and ˜ as
// bars and Œ, œ and Ÿ as other letters; any other script it draws wrong or
// not at all.
bool BitmapFaceDraws(const QString& Text);

// Gives a control whose text the bitmap face cannot draw the scalable face,
// its inherited font otherwise; the size and style stay the inherited ones.
void FitFaceToText(QWidget* Control, const QString& Text);

// Lays a control out right to left when its text is written so (its first
// letter is Hebrew or Arabic, whatever digits and signs come before), left
// to right otherwise: the text stands against the right edge, a number
// before it on its right, and an option's circle on the right.
void FitDirectionToText(QWidget* Control, const QString& Text);

}  // namespace vcl::look
