#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A teacher who uses a screen reader makes a change to a bank with the editor.

Usage: editor_atspi.py EDITOR QUIZ QUIZBANCO PXDUMP PROGRAM_NAME QUIZ_TITLE

Runs inside a D-Bus session on an X display, in a writable copy of the
program's bank. Over AT-SPI and with keys alone: starts EDITOR on the folder;
checks that every control a screen reader meets has a name and that Tab
reaches each field; searches for a word several questions share, goes down
the list to one of them, rewrites its question and its alternative B, reads
the notes the fields describe themselves with, saves with Ctrl+S and quits
with Ctrl+Q. Then `QUIZBANCO conferir` on the folder must report a sound bank
and nothing else, the tables (read by PXDUMP) must hold the two new texts and
every other text unchanged, the previous pair must be in "anterior", and QUIZ,
started in the folder as often as its draw needs, must show the rewritten
question with its new alternative.

Exit status: 0 passed, 1 failed (the reason on stderr), 77 when the AT-SPI
client library is missing.
"""

import filecmp
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import quiz_atspi as comum  # noqa: E402  (exits 77 without the AT-SPI client)
from quiz_atspi import Falha, No, espera  # noqa: E402

from gi.repository import Atspi  # noqa: E402

# Any awaited change may take this long on a loaded machine.
comum.PRAZO = 90.0
# Each start of the quiz draws 10 of its questions, seeded by the clock's
# second; after this many starts without the edited question (a chance of
# (3/4)^60 for Kestrova's 40) the run fails.
PARTIDAS = 60
LARGURA = 255
# The controls a screen reader must be able to name. Table cells and scroll
# bars are read by their content and role.
CONTROLES = {"push button", "check box", "combo box", "text", "table", "menu item",
             "radio button", "list item", "spin button", "toggle button", "page tab",
             "scroll pane"}
NOVA_PERGUNTA = "Revisão: para que serve a memória de acesso aleatório?"
NOVA_ALTERNATIVA = "Guarda os dados só enquanto há energia"


def teclas(*nomes):
    """Keys as a person presses them, into the window that has the focus."""
    for nome in nomes:
        subprocess.run(["xdotool", "key", "--clearmodifiers", nome], check=True)
        time.sleep(0.15)


def escreve(texto):
    subprocess.run(["xdotool", "type", "--clearmodifiers", "--delay", "40", texto], check=True)


class Editor:
    """A window of the editor as the bus shows it at one moment: by default
    the main window of the program's bank; with dialogo, the dialog of that
    title."""

    def __init__(self, aplicacao, programa, dialogo=None):
        aplicacao.clear_cache()
        self.nos = []
        self.raiz = None
        vistos = []
        for i in range(aplicacao.get_child_count()):
            filho = aplicacao.get_child_at_index(i)
            if filho is None:
                continue
            nome = filho.get_name() or ""
            vistos.append(f"[{filho.get_role_name()}] {nome!r}")
            if dialogo is not None:
                procurado = filho.get_role_name() == "dialog" and nome == dialogo
            else:
                procurado = (filho.get_role_name() == "frame" and nome.startswith(f"{programa} — ")
                             and nome.endswith(" — Editor de questões"))
            if procurado:
                self.raiz = filho
                self._percorre(filho, 0)
        if self.raiz is None:
            raise Falha(f"no window {dialogo or programa!r}, only: {', '.join(vistos)}")
        self.titulo = self.raiz.get_name()

    def _percorre(self, objeto, nivel):
        no = No(objeto, nivel)
        no.descricao = objeto.get_description() or ""
        # On Linux a combo box is named by its current text and labelled by
        # its label, as a screen reader says it.
        no.rotulos = []
        for relacao in objeto.get_relation_set() or []:
            if relacao.get_relation_type() == Atspi.RelationType.LABELLED_BY:
                no.rotulos += [relacao.get_target(i).get_name() or ""
                               for i in range(relacao.get_n_targets())]
        no.falado = no.nome
        no.focavel = objeto.get_state_set().contains(Atspi.StateType.FOCUSABLE)
        if no.papel == "combo box" and no.rotulos:
            no.falado = no.rotulos[0].rstrip(":")
        self.nos.append(no)
        for i in range(objeto.get_child_count()):
            filho = objeto.get_child_at_index(i)
            if filho is not None:
                self._percorre(filho, nivel + 1)

    def um(self, papel, nome):
        achados = [n for n in self.nos if n.papel == papel and n.nome == nome]
        if len(achados) != 1:
            raise Falha(f"{len(achados)} objects [{papel}] {nome!r} instead of one")
        return achados[0]

    def campo(self, nome):
        return self.um("text", nome)

    def focado(self):
        """The control with the keyboard focus (the list's current cell keeps
        its own focused state, and a text field's viewport shares it)."""
        focados = [n for n in self.nos if n.focado and n.papel != "table cell" and n.falado]
        return focados[0] if focados else None

    def questao(self):
        """What the label above the fields says: "Questão N de M (estado)"."""
        return self.um("label", "Questão").descricao

    def linhas(self, tabela="Questões do banco"):
        return Atspi.Table.get_n_rows(self.um("table", tabela).objeto)

    def celula(self, linha, coluna, tabela="Questões do banco"):
        tabela = self.um("table", tabela).objeto
        celula = Atspi.Table.get_accessible_at(tabela, linha, coluna)
        return celula.get_name() or ""

    def sem_nome(self):
        return [n for n in self.nos if n.papel in CONTROLES and n.visivel and not n.falado]

    def descreve(self):
        return "\n".join(n.descreve() + (f" description={n.descricao!r}" if n.descricao else "")
                         + (f" labelled-by={n.rotulos!r}" if n.rotulos else "") for n in self.nos)


def confere_nomes(editor, quando):
    faltam = editor.sem_nome()
    if faltam:
        raise Falha(f"{quando}, controls without an accessible name: "
                    + ", ".join(n.descreve().strip() for n in faltam))


def confere_tab(ler):
    """Tab from the search field goes round every control that can take the
    keys (each once) and back to it; the fields of the question come in
    their order on screen."""
    editor = ler()
    alcancaveis = sorted(n.falado for n in editor.nos
                         if n.focavel and n.visivel and n.ativo and n.falado
                         # (a label that takes a click to select its text is
                         # read, not operated)
                         and n.papel not in ("menu item", "list item", "table cell", "label"))
    teclas("ctrl+f")
    espera(lambda e: e.focado() and e.focado().nome == "Procurar", "the search field focused",
           ler)
    vistos = ["Procurar"]
    for _ in range(len(alcancaveis) + 4):
        teclas("Tab")
        # Each Tab moves the focus on to another control.
        antes = vistos[-1]
        editor = espera(lambda e: e.focado() is not None and e.focado().falado != antes,
                        f"the focus to move on from {antes!r}", ler)
        nome = editor.focado().falado
        if nome == "Procurar":
            break
        vistos.append(nome)
    else:
        raise Falha(f"Tab did not come back to the search field: {vistos}")
    if sorted(vistos) != alcancaveis:
        raise Falha(f"Tab reached {vistos}; the controls that take the keys are {alcancaveis}")
    campos = ["Pergunta", "Alternativa A", "Alternativa B", "Alternativa C", "Alternativa D",
              "Resposta certa", "Sugestão de estudo"]
    if [v for v in vistos if v in campos] != campos:
        raise Falha(f"Tab reached the question's fields in the order {vistos}")


def espera_processo(processo, o_que):
    try:
        return processo.wait(timeout=comum.PRAZO)
    except subprocess.TimeoutExpired:
        raise Falha(f"{o_que}: the program did not end") from None


def janela_x(pid):
    """The X window of process pid (for the keys to go to it)."""
    limite = time.monotonic() + comum.PRAZO
    while True:
        saida = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid),
                                "--name", "Editor de questões"],
                               capture_output=True, text=True).stdout.split()
        if saida:
            return saida[0]
        if time.monotonic() > limite:
            raise Falha("the editor's window did not appear on the display")
        time.sleep(0.2)


# What the Moodle file brings in, in its order: text, right letter,
# suggestion, alternatives. Its essay question stays out.
IMPORTADAS = [
    ("Para que serve uma cópia de segurança dos arquivos?", "B",
     "Rever o que é uma cópia de segurança",
     ["Para deixar o computador mais rápido", "Para recuperar os arquivos perdidos",
      "Para apagar os vírus do disco", "Para imprimir mais depressa"]),
    ("Qual é o plural de “mão”?", "C", "Estudar o plural das palavras terminadas em -ão",
     ["mões", "mães", "mãos", "mãoses"]),
]


def palavra_para(perguntas, textos, numero):
    """A word of question numero's text to search for: one that another
    question has too when there is one, so that the list keeps several."""
    palavras = re.findall(r"\w{5,}", perguntas[numero])
    for palavra in palavras:
        if any(n != numero and palavra.lower() in t.lower() for n, t in textos.items()):
            return palavra
    return palavras[0]


def importa(ler, ler_dialogo, moodle, maior):
    """Ctrl+I, the file's path typed into the file chooser, and in the import
    dialog the two questions placed from number maior - 1 on."""
    teclas("ctrl+i")
    escolha = lambda: ler_dialogo("Importar questões de um arquivo")
    espera(lambda d: d.focado() and d.focado().papel == "text", "the file chooser's name field",
           escolha)
    escreve(moodle)
    teclas("Return")
    dialogo = lambda: ler_dialogo("Importar questões")
    d = espera(lambda d: d.linhas("Questões do arquivo") == 3, "the file's three questions",
               dialogo)
    print(f"the import dialog on the accessibility bus:\n{d.descreve()}")
    confere_nomes(d, "in the import dialog")
    fora = [i for i in range(3)
            if "essay" in " ".join(d.celula(i, c, "Questões do arquivo")
                                  for c in range(Atspi.Table.get_n_columns(
                                      d.um("table", "Questões do arquivo").objeto)))]
    if fora != [1]:
        raise Falha("the essay question is not the second row, with its reason")
    # Alt+N: "A partir do número", Tab to the number, the first one typed.
    teclas("alt+n")
    espera(lambda d: d.focado() and d.focado().nome == "A partir do número"
           and d.focado().marcado, "placing from a number on chosen", dialogo)
    teclas("Tab")
    espera(lambda d: d.focado() and d.focado().nome == "Primeiro número", "the first number",
           dialogo)
    teclas("ctrl+a")
    escreve(str(maior - 1))
    d = espera(lambda d: d.um("label", "Resumo").descricao.startswith("Entram 2 questões")
               and f"{maior - 1}" in d.um("label", "Resumo").descricao,
               f"the summary of two questions from {maior - 1} on", dialogo)
    print(f"the import dialog's summary: {d.um('label', 'Resumo').descricao}")
    teclas("alt+i")
    editor = espera(lambda e: e.celula(maior - 1, 1) == IMPORTADAS[1][0][:70]
                    and "*" in e.titulo, "the imported questions in the list", ler)
    if editor.celula(maior - 2, 1) != IMPORTADAS[0][0]:
        raise Falha(f"question {maior - 1} lists {editor.celula(maior - 2, 1)!r}")
    if any(n.papel == "dialog" for n in editor.nos):
        raise Falha("a dialog is still open after the import")


def edita(pasta, editor_exe, programa, moodle):
    """The editing part; returns the bank read before and the number of the
    question rewritten."""
    antes = comum.Banco(pxdump)
    maior = len(antes.perguntas)
    perguntas = {int(l["Controle"]): l["Pergunta"] for l in antes.perguntas}
    textos = {int(l["Controle"]): "\n".join(
        [l["Pergunta"], l["Sugestao"], l.get("Sugestao1", "")]
        + [a["Descricao"] for a in antes.alternativas if a["Controle"] == l["Controle"]])
        for l in antes.perguntas}
    for k, (texto, _, sugestao, alternativas) in enumerate(IMPORTADAS):
        perguntas[maior - 1 + k] = texto
        textos[maior - 1 + k] = "\n".join([texto, sugestao] + alternativas)
    # The question rewritten is one of those the file brought in.
    alvo = maior
    palavra = palavra_para(perguntas, textos, alvo)
    achadas = sorted(n for n, t in textos.items() if palavra.lower() in t.lower())

    processo = subprocess.Popen([editor_exe, pasta])
    try:
        aplicacao = comum.espera_aplicacao(processo)
        ler = lambda: Editor(aplicacao, programa)
        ler_dialogo = lambda titulo: Editor(aplicacao, programa, titulo)
        editor = espera(lambda e: e.linhas() == len(perguntas), "the bank's questions listed", ler)
        print(f"the editor on the accessibility bus:\n{editor.descreve()}")
        confere_nomes(editor, "at the start")
        if editor.questao() != f"Questão 1 de {len(perguntas)} (completa)":
            raise Falha(f"the window starts on {editor.questao()!r}")
        subprocess.run(["xdotool", "windowfocus", "--sync", janela_x(processo.pid)], check=True)

        confere_tab(ler)
        importa(ler, ler_dialogo, moodle, maior)

        # Ctrl+F, the word: the list keeps the questions that have it.
        teclas("ctrl+f")
        escreve(palavra)
        editor = espera(lambda e: e.linhas() == len(achadas),
                        f"the {len(achadas)} questions with {palavra!r}", ler)
        confere_nomes(editor, "with a search typed")
        listados = [int(editor.celula(i, 0)) for i in range(editor.linhas())]
        if listados != achadas:
            raise Falha(f"searching {palavra!r} lists {listados}, not {achadas}")
        # Tab twice to the list, to its top, then down to the question.
        teclas("Tab", "Tab", "ctrl+Home")
        for _ in range(achadas.index(alvo)):
            teclas("Down")
        total = len(perguntas)
        editor = espera(lambda e: e.questao() == f"Questão {alvo} de {total} (completa)",
                        f"question {alvo} shown", ler)
        if editor.campo("Pergunta").texto != perguntas[alvo]:
            raise Falha(f"question {alvo} shows {editor.campo('Pergunta').texto!r}")

        # Alt+U to the question's text, Ctrl+A, the new text; the same for
        # alternative B by Alt+B.
        teclas("alt+u")
        espera(lambda e: e.focado() and e.focado().nome == "Pergunta", "the question field", ler)
        teclas("ctrl+a")
        escreve(NOVA_PERGUNTA)
        editor = espera(lambda e: e.campo("Pergunta").texto == NOVA_PERGUNTA,
                        "the new question text", ler)
        teclas("alt+b")
        espera(lambda e: e.focado() and e.focado().nome == "Alternativa B",
               "the field of alternative B", ler)
        teclas("ctrl+a")
        escreve(NOVA_ALTERNATIVA)
        editor = espera(lambda e: e.campo("Alternativa B").texto == NOVA_ALTERNATIVA,
                        "the new alternative B", ler)
        # The edits went to the question chosen, whatever the search still lists.
        if not editor.questao().startswith(f"Questão {alvo} de "):
            raise Falha(f"after typing, the window shows {editor.questao()!r}")
        for nome, texto in (("Pergunta", NOVA_PERGUNTA), ("Alternativa B", NOVA_ALTERNATIVA)):
            nota = editor.campo(nome).descricao
            if nota != f"{len(texto)} de {LARGURA} caracteres":
                raise Falha(f"the field {nome!r} describes itself as {nota!r}")

        teclas("ctrl+s")
        editor = espera(lambda e: "*" not in e.titulo, "the title after saving", ler)
        teclas("ctrl+q")
        estado = espera_processo(processo, "Ctrl+Q")
        if estado != 0:
            raise Falha(f"the editor ended with status {estado}")
    finally:
        if processo.poll() is None:
            processo.kill()
            processo.wait()
    return antes, alvo


def confere_tabelas(pasta, antes, alvo, anterior):
    """The saved tables: the sample's rows, the file's two questions at the
    last two numbers, the edit, and the opened pair in "anterior"."""
    depois = comum.Banco(pxdump)
    maior = len(antes.perguntas)
    if len(depois.perguntas) != maior:
        raise Falha(f"{len(depois.perguntas)} questions saved, {maior} before")
    importadas = {maior - 1 + k: q for k, q in enumerate(IMPORTADAS)}
    for velha, nova in zip(antes.perguntas, depois.perguntas):
        esperada = dict(velha)
        numero = int(velha["Controle"])
        if numero in importadas:
            texto, letra, sugestao, _ = importadas[numero]
            esperada.update(Pergunta=texto, RespostaCorreta=letra, Sugestao=sugestao)
            # What the file has no place for is the editor's to fill.
            for campo in ("NumAlternativas", "Sugestao1", "RespostaUser"):
                if campo in nova:
                    esperada[campo] = nova[campo]
        if numero == alvo:
            esperada["Pergunta"] = NOVA_PERGUNTA
        if nova != esperada:
            raise Falha(f"question {numero} saved as {nova}, expected {esperada}")
    for velha, nova in zip(antes.alternativas, depois.alternativas):
        esperada = dict(velha)
        numero = int(velha["Controle"])
        if numero in importadas:
            esperada["Descricao"] = importadas[numero][3]["ABCD".index(velha["Alternativa"])]
        if numero == alvo and velha["Alternativa"] == "B":
            esperada["Descricao"] = NOVA_ALTERNATIVA
        if nova != esperada:
            raise Falha(f"alternative saved as {nova}, expected {esperada}")
    for tabela in os.listdir(anterior):
        if not filecmp.cmp(os.path.join(pasta, "anterior", tabela),
                           os.path.join(anterior, tabela), shallow=False):
            raise Falha(f"anterior/{tabela} is not the table the editor opened")
    return depois


def confere_no_programa(quiz, titulo, banco, alvo):
    """Starts the quiz until its draw holds the edited question, then reads it."""
    for partida in range(1, PARTIDAS + 1):
        processo = subprocess.Popen([quiz])
        try:
            aplicacao = comum.espera_aplicacao(processo)
            ler = lambda: comum.Janela(aplicacao, titulo)
            for numero in range(1, comum.QUESTOES + 1):
                principal = "Resultado" if numero == comum.QUESTOES else "Próximo >>"
                janela = espera(lambda j: j.rotulo().nome.startswith(f"{numero} - ")
                                and j.botao(principal), f"question {numero}", ler)
                # Every question shown is one of the saved tables'.
                linha = comum.confere_pergunta(janela, numero, banco, principal)
                if linha["Controle"] == str(alvo):
                    nomes = [o.nome for o in janela.opcoes()]
                    if janela.rotulo().nome != f"{numero} - {NOVA_PERGUNTA}" or \
                            nomes[1] != f"B - {NOVA_ALTERNATIVA}":
                        raise Falha(f"the program shows {janela.rotulo().nome!r}, {nomes}")
                    print(f"start {partida}: the program shows the edited question as its "
                          f"question {numero}:\n{janela.descreve()}")
                    return
                janela.opcoes()[0].executa("Toggle")
                espera(lambda j: j.opcoes()[0].marcado, f"an option of question {numero}", ler)
                janela.botao(principal).executa("Press")
        finally:
            if processo.poll() is None:
                processo.kill()
                processo.wait()
        # The next start draws with the next second of the clock.
        time.sleep(1.0)
    raise Falha(f"the edited question {alvo} was not drawn in {PARTIDAS} starts")


def executa(editor_exe, quiz, quizbanco, programa, titulo, moodle):
    pasta = os.getcwd()
    anterior = os.path.join(os.path.dirname(pasta), "original")
    os.makedirs(anterior)
    for tabela in os.listdir(pasta):
        with open(tabela, "rb") as origem, open(os.path.join(anterior, tabela), "wb") as copia:
            copia.write(origem.read())
    # Starting the bus first: Qt only joins a bus that is already there.
    Atspi.get_desktop(0).get_child_count()
    antes, alvo = edita(pasta, editor_exe, programa, moodle)

    conferir = subprocess.run([quizbanco, "conferir", "--perfil", programa.lower(), pasta],
                              capture_output=True, text=True, encoding="utf-8")
    relato = (conferir.stdout + conferir.stderr).strip()
    print(f"quizbanco conferir: {relato}")
    if conferir.returncode != 0 or not re.fullmatch(r"Banco correto: \d+ questões, \d+ "
                                                   r"alternativas\.", relato):
        raise Falha(f"quizbanco conferir ended with {conferir.returncode}: {relato}")

    depois = confere_tabelas(pasta, antes, alvo, anterior)
    confere_no_programa(quiz, titulo, depois, alvo)


def main():
    global pxdump
    if len(sys.argv) != 8:
        print("usage: editor_atspi.py EDITOR QUIZ QUIZBANCO PXDUMP PROGRAM_NAME QUIZ_TITLE "
              "MOODLE_XML", file=sys.stderr)
        return 2
    editor_exe, quiz, quizbanco, pxdump, programa, titulo, moodle = sys.argv[1:]
    try:
        executa(editor_exe, quiz, quizbanco, programa, titulo, os.path.realpath(moodle))
    except (Falha, subprocess.CalledProcessError) as erro:
        print(f"FAILED: {erro}", file=sys.stderr)
        return 1
    print("passed")
    return 0


pxdump = None

if __name__ == "__main__":
    sys.exit(main())
