#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Answers a quiz program to the end as a screen reader meets it: over AT-SPI.

Usage: quiz_atspi.py PROGRAM TITLE PXDUMP

Runs inside a D-Bus session on an X display, in the folder that holds the
bank. Starts the accessibility bus, then PROGRAM; finds its window by TITLE on
the bus; on each of the ten questions checks the names a screen reader reads
(question label, four options, the two buttons) against the bank, which
PXDUMP prints; ticks an option and presses the main button through AT-SPI
actions; goes back once and checks the earlier answer is still ticked; on the
report checks the memo's text line by line, its name (the group box's
caption) and that no question or option is reachable behind it; presses
"Finalizar" and checks that the program ends with status 0. Prints what the
screen reader gets.

Exit status: 0 passed, 1 failed (the reason on stderr), 77 when the AT-SPI
client library is missing.
"""

import glob
import os
import subprocess
import sys
import time
import warnings

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as error:
    print(f"skipped: no AT-SPI client library ({error})", file=sys.stderr)
    sys.exit(77)

# libatspi 2.46 marks get_action_name deprecated with no replacement in its
# bindings.
warnings.simplefilter("ignore", DeprecationWarning)

QUESTOES = 10
LETRAS = "ABCD"
PRAZO = 20.0  # seconds any awaited change may take
CAPTION_DO_RELATORIO = "Resultado obtido na resolução do questionário"


class Falha(Exception):
    """A check that did not hold; the message says which and what was seen."""


# ---------------------------------------------------------------------------
# The bank, as pxdump prints it.


def _desescapa(texto):
    saida, i = [], 0
    while i < len(texto):
        if texto[i] == "\\" and i + 1 < len(texto):
            saida.append({"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}[texto[i + 1]])
            i += 2
        else:
            saida.append(texto[i])
            i += 1
    return "".join(saida)


def le_tabela(pxdump, caminho):
    """The rows of a table as dicts by field name, in table order."""
    saida = subprocess.run([pxdump, caminho], check=True, capture_output=True,
                           text=True, encoding="utf-8").stdout
    _, _, corpo = saida.partition("\n\n")
    linhas = corpo.split("\n")
    nomes = linhas[0].split("\t")
    return [dict(zip(nomes, (_desescapa(c) for c in linha.split("\t"))))
            for linha in linhas[1:] if linha]


class Banco:
    """Questions and alternatives of the bank in the current folder."""

    def __init__(self, pxdump):
        self.perguntas, self.alternativas = [], []
        for caminho in sorted(glob.glob("*.[dD][bB]")):
            linhas = le_tabela(pxdump, caminho)
            if linhas and "Pergunta" in linhas[0]:
                self.perguntas = linhas
            elif linhas and "Descricao" in linhas[0]:
                self.alternativas = linhas
        if not self.perguntas or not self.alternativas:
            raise Falha("the bank in the folder has no question or no alternative table")

    def opcoes(self, controle):
        """The four option captions the program shows for this question."""
        descricoes = [a["Descricao"] for a in self.alternativas if a["Controle"] == controle]
        descricoes = (descricoes + [""] * 4)[:4]
        return [f"{LETRAS[k]} - {descricoes[k]}" for k in range(4)]

    def pergunta(self, texto, opcoes):
        """The question row with this text and these option captions."""
        for linha in self.perguntas:
            if linha["Pergunta"] == texto and self.opcoes(linha["Controle"]) == opcoes:
                return linha
        raise Falha(f"no question of the bank reads {texto!r} with options {opcoes!r}")


def relatorio_esperado(respondidas):
    """The report lines for the (question row, ticked letter) pairs in order."""
    acertos = sum(1 for linha, letra in respondidas if letra == linha["RespostaCorreta"])
    # Below the one empty line the memo holds from the window's layout.
    linhas = ["", "Perguntas = 10", f"Acertos = {acertos}", "",
              "Parabéns, você acertou todas as questões" if acertos == QUESTOES
              else "Você deve:"]
    sugestoes = []
    for linha, letra in respondidas:
        if letra == linha["RespostaCorreta"]:
            continue
        sugestoes.append(linha["Sugestao"])
        if "Sugestao1" in linha and linha["NumAlternativas"] == "2":
            sugestoes.append(linha["Sugestao1"])
    unicas = []
    for sugestao in sugestoes:
        if sugestao not in unicas:
            unicas.append(sugestao)
    linhas += [f"{n}) {s}" for n, s in enumerate(unicas, 1)]
    return linhas


# ---------------------------------------------------------------------------
# The accessible tree.


class No:
    """One accessible object as read at one moment."""

    def __init__(self, objeto, nivel):
        self.objeto = objeto
        self.nivel = nivel
        self.papel = objeto.get_role_name()
        self.nome = objeto.get_name() or ""
        estados = objeto.get_state_set()
        self.visivel = estados.contains(Atspi.StateType.SHOWING)
        self.ativo = estados.contains(Atspi.StateType.ENABLED)
        self.marcado = estados.contains(Atspi.StateType.CHECKED)
        self.focado = estados.contains(Atspi.StateType.FOCUSED)
        interfaces = objeto.get_interfaces()
        self.texto = None
        if "Text" in interfaces:
            self.texto = Atspi.Text.get_text(objeto, 0, Atspi.Text.get_character_count(objeto))
        self.acoes = {}
        if "Action" in interfaces:
            for i in range(Atspi.Action.get_n_actions(objeto)):
                self.acoes[Atspi.Action.get_action_name(objeto, i)] = (
                    i, Atspi.Action.get_key_binding(objeto, i))

    def executa(self, nome):
        if nome not in self.acoes:
            raise Falha(f"{self.papel} {self.nome!r} has no action {nome!r}: {self.acoes}")
        if not Atspi.Action.do_action(self.objeto, self.acoes[nome][0]):
            raise Falha(f"action {nome!r} on {self.papel} {self.nome!r} was refused")

    def descreve(self):
        partes = [f"{'  ' * self.nivel}[{self.papel}] {self.nome!r}"]
        if self.texto:
            partes.append(f"text={self.texto!r}")
        estados = [e for e, sim in (("showing", self.visivel), ("enabled", self.ativo),
                                    ("checked", self.marcado), ("focused", self.focado)) if sim]
        partes.append("{" + ",".join(estados) + "}")
        if self.acoes:
            partes.append("actions=" + ",".join(
                f"{a}({k})" if k else a for a, (_, k) in self.acoes.items()))
        return " ".join(partes)


class Janela:
    """The program's window as the accessibility bus shows it at one moment."""

    def __init__(self, aplicacao, titulo):
        aplicacao.clear_cache()
        self.nos = []
        self.raiz = None
        vistos = []
        for i in range(aplicacao.get_child_count()):
            filho = aplicacao.get_child_at_index(i)
            if filho is None:
                continue
            vistos.append(f"[{filho.get_role_name()}] {filho.get_name()!r}")
            # A screen reader finds windows by the frame role.
            if filho.get_name() == titulo and filho.get_role_name() == "frame":
                self.raiz = filho
                self._percorre(filho, 0)
        if self.raiz is None:
            raise Falha(f"no top-level object named {titulo!r}, only: {', '.join(vistos)}")

    def _percorre(self, objeto, nivel):
        self.nos.append(No(objeto, nivel))
        for i in range(objeto.get_child_count()):
            filho = objeto.get_child_at_index(i)
            if filho is not None:
                self._percorre(filho, nivel + 1)

    def de_papel(self, papel):
        return [n for n in self.nos if n.papel == papel]

    def rotulo(self):
        rotulos = [n for n in self.de_papel("label") if n.visivel]
        if len(rotulos) != 1:
            raise Falha(f"{len(rotulos)} showing labels instead of one")
        return rotulos[0]

    def opcoes(self):
        opcoes = self.de_papel("radio button")
        if len(opcoes) != 4:
            raise Falha(f"{len(opcoes)} option buttons instead of four")
        return opcoes

    def botao(self, nome):
        botoes = [n for n in self.de_papel("push button") if n.nome == nome]
        if len(botoes) != 1:
            raise Falha(f"no push button named {nome!r}")
        return botoes[0]

    def memo(self):
        memos = self.de_papel("text")
        if len(memos) != 1:
            raise Falha(f"{len(memos)} text objects instead of one")
        return memos[0]

    def descreve(self):
        return "\n".join(n.descreve() for n in self.nos)


def espera(condicao, o_que, ler):
    """Reads the window again until condicao holds for it; returns it. Fails
    after PRAZO seconds, showing the last window read."""
    limite = time.monotonic() + PRAZO
    ultimo, motivo = None, None
    while True:
        try:
            ultimo = ler()
            if condicao(ultimo):
                return ultimo
            motivo = None
        except (Falha, GLib.Error) as erro:
            motivo = str(erro)
        if time.monotonic() > limite:
            visto = ultimo.descreve() if ultimo is not None else "(nothing read)"
            raise Falha(f"timed out waiting for {o_que}"
                        + (f" ({motivo})" if motivo else "") + "; last seen:\n" + visto)
        time.sleep(0.1)


def aplicacao_de(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        aplicacao = desktop.get_child_at_index(i)
        if aplicacao is not None and aplicacao.get_process_id() == pid:
            return aplicacao
    return None


# ---------------------------------------------------------------------------
# The run.


def confere_pergunta(janela, numero, banco, botao_principal):
    """Checks the names of one question's screen and returns its bank row."""
    rotulo = janela.rotulo().nome
    prefixo = f"{numero} - "
    if not rotulo.startswith(prefixo):
        raise Falha(f"question label {rotulo!r} does not start with {prefixo!r}")
    nomes = [o.nome for o in janela.opcoes()]
    linha = banco.pergunta(rotulo[len(prefixo):], nomes)
    for no in janela.nos:
        if "&" in no.nome:
            raise Falha(f"{no.papel} {no.nome!r} shows the accelerator marker")
    anterior = janela.botao("<< Anterior")
    if anterior.ativo != (numero > 1):
        raise Falha(f"'<< Anterior' enabled={anterior.ativo} on question {numero}")
    janela.botao(botao_principal)
    if janela.memo().visivel:
        raise Falha("the report memo shows during the questions")
    return linha


def confere_relatorio_alcancavel(janela):
    """On the report the memo is named by the group box's caption, and the
    tenth question's label and options behind it are out of reach."""
    memo = janela.memo()
    if memo.nome != CAPTION_DO_RELATORIO:
        raise Falha(f"the report memo is named {memo.nome!r}, not {CAPTION_DO_RELATORIO!r}")
    if not any(n.nome.strip() == CAPTION_DO_RELATORIO for n in janela.nos if n is not memo):
        raise Falha(f"no group box reads {CAPTION_DO_RELATORIO!r} around the report")
    escondidos = janela.de_papel("radio button") + janela.de_papel("label")
    if escondidos:
        raise Falha("behind the report a screen reader still reaches "
                    + ", ".join(f"{n.papel} {n.nome!r}" for n in escondidos))


def executa(programa, titulo, pxdump):
    banco = Banco(pxdump)
    # Starting the bus first: Qt only joins a bus that is already there.
    Atspi.get_desktop(0).get_child_count()
    processo = subprocess.Popen([programa])
    try:
        aplicacao = espera_aplicacao(processo)
        ler = lambda: Janela(aplicacao, titulo)
        janela = espera(lambda j: j.de_papel("radio button"), "the window's options", ler)
        print(f"window of {programa} on the accessibility bus:")
        print(janela.descreve())

        respondidas = []
        for numero in range(1, QUESTOES + 1):
            principal = "Resultado" if numero == QUESTOES else "Próximo >>"
            janela = espera(lambda j: j.rotulo().nome.startswith(f"{numero} - ")
                            and j.botao(principal), f"question {numero}", ler)
            linha = confere_pergunta(janela, numero, banco, principal)
            correta = LETRAS.find(linha["RespostaCorreta"]) % 4
            # Right on odd questions, wrong on even ones, for a report with both.
            escolha = correta if numero % 2 else (correta + 1) % 4
            janela.opcoes()[escolha].executa("Toggle")
            janela = espera(lambda j: j.opcoes()[escolha].marcado,
                            f"option {LETRAS[escolha]} of question {numero} ticked", ler)
            respondidas.append((linha, LETRAS[escolha]))

            if numero == 2:
                janela.botao("<< Anterior").executa("Press")
                janela = espera(lambda j: j.rotulo().nome.startswith("1 - "),
                                "question 1 again", ler)
                lembrada = LETRAS.index(respondidas[0][1])
                marcadas = [o.marcado for o in janela.opcoes()]
                if marcadas != [k == lembrada for k in range(4)]:
                    raise Falha(f"question 1 again: ticked {marcadas}, answered {LETRAS[lembrada]}")
                if confere_pergunta(janela, 1, banco, "Próximo >>") is not respondidas[0][0]:
                    raise Falha("going back shows another question than question 1")
                janela.botao("Próximo >>").executa("Press")
                janela = espera(lambda j: j.rotulo().nome.startswith("2 - "),
                                "question 2 again", ler)
                if confere_pergunta(janela, 2, banco, "Próximo >>") is not linha:
                    raise Falha("going on again shows another question than question 2")
                if [o.marcado for o in janela.opcoes()] != [False] * 4:
                    raise Falha("question 2 again: an option is still ticked")
                janela.opcoes()[escolha].executa("Toggle")
                janela = espera(lambda j: j.opcoes()[escolha].marcado,
                                "question 2 ticked again", ler)
            janela.botao(principal).executa("Press")

        janela = espera(lambda j: j.memo().visivel and j.botao("Finalizar"), "the report", ler)
        print("after the report:")
        print(janela.descreve())
        confere_relatorio_alcancavel(janela)
        esperado = relatorio_esperado(respondidas)
        texto = janela.memo().texto or ""
        if texto.split("\n") != esperado:
            raise Falha("the memo reads\n" + texto + "\ninstead of\n" + "\n".join(esperado))
        if janela.botao("<< Anterior").ativo:
            raise Falha("'<< Anterior' is enabled on the report")
        janela.botao("Finalizar").executa("Press")
        try:
            estado = processo.wait(timeout=PRAZO)
        except subprocess.TimeoutExpired:
            raise Falha("the program did not end after 'Finalizar'") from None
        if estado != 0:
            raise Falha(f"the program ended with status {estado}")
    finally:
        if processo.poll() is None:
            processo.kill()
            processo.wait()


def espera_aplicacao(processo):
    limite = time.monotonic() + PRAZO
    while True:
        aplicacao = aplicacao_de(processo.pid)
        if aplicacao is not None:
            return aplicacao
        if processo.poll() is not None:
            raise Falha(f"the program ended with status {processo.returncode} before "
                        "it joined the accessibility bus")
        if time.monotonic() > limite:
            raise Falha("the program did not join the accessibility bus")
        time.sleep(0.1)


def main():
    if len(sys.argv) != 4:
        print("usage: quiz_atspi.py PROGRAM TITLE PXDUMP", file=sys.stderr)
        return 2
    try:
        executa(os.path.realpath(sys.argv[1]), sys.argv[2], sys.argv[3])
    except (Falha, subprocess.CalledProcessError) as erro:
        print(f"FAILED: {erro}", file=sys.stderr)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
