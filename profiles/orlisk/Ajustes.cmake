# SPDX-License-Identifier: MIT
# Settings of the Orlisk program: the smaller bank, one suggestion per
# question. Every fact that differs between the programs is set here; the
# build, the sample bank, the packaging, the run script and the tests read them.
set(PERFIL_NOME "Orlisk")
# Questions are numbered from 1 to this value; the set-up draws among them.
set(PERFIL_MAIOR_QUESTAO 20)
set(PERFIL_TABELA_PERGUNTAS "Orlisk1.DB")
set(PERFIL_TABELA_ALTERNATIVAS "Orlisk2.db")
set(PERFIL_TITULO "Questionário: Orlisk")
# A question may carry a second suggestion (column and members Sugestao1 and
# NumAlternativas read).
set(PERFIL_SEGUNDA_SUGESTAO OFF)
# The question table is active in the window's layout: it opens while the
# window is being created.
set(PERFIL_PERGUNTAS_ABREM_COM_A_JANELA ON)
# Entries of each of the report's two working lists.
set(PERFIL_CAPACIDADE_RELATORIO 10)
# The sample bank in text form (relative to the source tree's root) and the
# Paradox version its tables are written in.
set(PERFIL_BANCO_TEXTO "banks/orlisk.tsv")
set(PERFIL_BANCO_VERSAO 4)
# The desktop entry's comment.
set(PERFIL_ATALHO_COMENTARIO "Questionário de autoavaliação de gramática da língua portuguesa")
