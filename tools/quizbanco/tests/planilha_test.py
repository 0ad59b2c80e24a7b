# SPDX-License-Identifier: MIT
"""A sheet written by Python's csv module in the excel-tab dialect, as a
spreadsheet saves it, imports into tables and exports back cell for cell.

Usage: planilha_test.py QUIZBANCO
"""
import csv
import subprocess
import sys
import tempfile
from pathlib import Path

CABECALHO = ["Controle", "Pergunta", "A", "B", "C", "D", "RespostaCorreta", "Sugestao",
             "NumAlternativas"]

# Cells that a spreadsheet quotes, and some that only look as if it should.
DIFICEIS = [
    'a palavra "casa"',
    '"entre aspas"',
    '"',
    "uma\ttabulação",
    "duas\nlinhas",
    "linha de Windows\r\nsegunda",
    "C:\\temp\\novo",
    "\\n não é quebra",
    "  espaços  ",
    "%50% dos casos",
    "ação, vírgula; ponto",
]


def linhas():
    rows = [CABECALHO]
    for q in range(1, 21):
        texto = DIFICEIS[q % len(DIFICEIS)]
        rows.append([str(q), f"Pergunta {q}: {texto}", texto, f"{q} B", f"{q} C", f"{q} D",
                     "ABCD"[q % 4], DIFICEIS[(q + 3) % len(DIFICEIS)], "0"])
    return rows


def main():
    quizbanco = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="quizbanco-planilha-") as pasta:
        pasta = Path(pasta)
        planilha = pasta / "planilha.tsv"
        with open(planilha, "w", newline="", encoding="utf-8") as f:
            csv.writer(f, dialect="excel-tab").writerows(linhas())
        r = subprocess.run([quizbanco, "importar", "--perfil", "orlisk", str(planilha),
                            str(pasta / "banco")], capture_output=True, text=True)
        if r.returncode != 0:
            sys.exit(f"importar falhou ({r.returncode}):\n{r.stdout}{r.stderr}")
        saida = pasta / "volta.tsv"
        r = subprocess.run([quizbanco, "exportar", "--perfil", "orlisk", str(pasta / "banco"),
                            str(saida)], capture_output=True, text=True)
        if r.returncode != 0:
            sys.exit(f"exportar falhou ({r.returncode}):\n{r.stdout}{r.stderr}")
        with open(saida, newline="", encoding="utf-8") as f:
            volta = list(csv.reader(f, dialect="excel-tab"))
        esperado = linhas()
        if volta != esperado:
            for a, b in zip(esperado, volta):
                if a != b:
                    print("esperado:", a, "\nlido:    ", b)
            sys.exit(f"{len(volta)} linhas lidas, {len(esperado)} escritas; diferem")
    print("planilha: volta célula por célula")


if __name__ == "__main__":
    main()
