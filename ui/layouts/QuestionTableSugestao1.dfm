// SPDX-License-Identifier: MIT
// The question table's binding of Sugestao1, which only the programs with a
// second suggestion declare; the build puts it last among the question
// table's bindings in Principal.dfm.
    object QuestionTableSugestao1: TStringField
      FieldName = 'Sugestao1'
      Size = 255
    end
