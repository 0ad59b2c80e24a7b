# SPDX-License-Identifier: MIT
# Settings of the Kestrova program: the larger bank, with a second suggestion.
# Every fact that differs between the programs is set here; the build, the
# sample bank, the packaging, the run script and the tests read them.
set(PERFIL_NOME "Kestrova")
# Questions are numbered from 1 to this value; the set-up draws among them.
set(PERFIL_MAIOR_QUESTAO 40)
set(PERFIL_TABELA_PERGUNTAS "Kestrova1.db")
set(PERFIL_TABELA_ALTERNATIVAS "Kestrova2.db")
set(PERFIL_TITULO "Questionário: Kestrova")
# A question may carry a second suggestion (column and members Sugestao1 and
# NumAlternativas read).
set(PERFIL_SEGUNDA_SUGESTAO ON)
# The question table opens at the set-up, together with the alternative table.
set(PERFIL_PERGUNTAS_ABREM_COM_A_JANELA OFF)
# Entries of each of the report's two working lists.
set(PERFIL_CAPACIDADE_RELATORIO 32)
# The sample bank in text form (relative to the source tree's root) and the
# Paradox version its tables are written in.
set(PERFIL_BANCO_TEXTO "banks/kestrova.tsv")
set(PERFIL_BANCO_VERSAO 7)
# The desktop entry's comment.
set(PERFIL_ATALHO_COMENTARIO "Questionário de autoavaliação de informática básica")
