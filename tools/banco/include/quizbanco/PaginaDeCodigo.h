// SPDX-License-Identifier: MIT
// Whether a table's texts read as Portuguese in the code page its header
// names, and which code page would read them when they do not.
#pragma once

#include <vector>

#include "paradox/Reader.h"
#include "quizbanco/Banco.h"

namespace quizbanco {

// Warnings about a table whose header names a code page that its texts do
// not read in: a character that code page leaves undefined, or a letter no
// Portuguese text holds (a Greek Θ, a Chinese character). Names an example
// and the code page (of 1252, 850, 860 and 437) that reads every text as
// Portuguese, or says that none does. Nothing when the texts read well.
// Throws nothing.
std::vector<Problema> AvisosDePaginaDeCodigo(const paradox::Table& T);

}  // namespace quizbanco
