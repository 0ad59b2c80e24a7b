# Build profile of Orlisk: the smaller bank, one suggestion per question.
set(PERFIL_NOME "Orlisk")
set(PERFIL_MAIOR_QUESTAO 20)
set(PERFIL_TABELA_PERGUNTAS "Orlisk1.DB")
set(PERFIL_TABELA_ALTERNATIVAS "Orlisk2.db")
set(PERFIL_TITULO "Questionário: Orlisk")
set(PERFIL_SEGUNDA_SUGESTAO 0)
# The question table is active in the window's layout: it opens while the
# window is being created.
set(PERFIL_PERGUNTAS_ATIVA_NO_LAYOUT True)
set(PERFIL_CAPACIDADE_RELATORIO 10)
