# Build profile of Kestrova: the larger bank, with a second suggestion.
set(PERFIL_NOME "Kestrova")
set(PERFIL_MAIOR_QUESTAO 40)
set(PERFIL_TABELA_PERGUNTAS "Kestrova1.db")
set(PERFIL_TABELA_ALTERNATIVAS "Kestrova2.db")
set(PERFIL_TITULO "Questionário: Kestrova")
set(PERFIL_SEGUNDA_SUGESTAO 1)
# The question table opens at the set-up, together with the alternative table.
set(PERFIL_PERGUNTAS_ATIVA_NO_LAYOUT False)
set(PERFIL_CAPACIDADE_RELATORIO 32)
