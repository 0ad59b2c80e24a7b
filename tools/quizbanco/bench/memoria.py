#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Peak memory of quizbanco importar on a large tab-separated sheet, against
the size of the sheet: one run, in a scratch folder of its own.

Usage: memoria.py QUIZBANCO [MEGABYTES]   (43.7 by default)
"""
import resource
import subprocess
import sys
import tempfile
from pathlib import Path

CABECALHO = ("Controle\tPergunta\tA\tB\tC\tD\tRespostaCorreta\tSugestao\t"
             "NumAlternativas\n")


def planilha(caminho, tamanho):
    with open(caminho, "w", encoding="utf-8") as f:
        f.write(CABECALHO)
        escrito, q = len(CABECALHO), 0
        while escrito < tamanho:
            q += 1
            linha = (f"{q % 20 + 1}\tPergunta {q} com um texto de tamanho comum\t"
                     f"Alternativa A {q}\tAlternativa B {q}\tAlternativa C {q}\t"
                     f"Alternativa D {q}\t{'ABCD'[q % 4]}\t"
                     f"Sugestão de estudo para a questão {q}, capítulo {q % 30}\t0\n")
            f.write(linha)
            escrito += len(linha.encode("utf-8"))


def main():
    quizbanco = sys.argv[1]
    tamanho = int(float(sys.argv[2] if len(sys.argv) > 2 else "43.7") * 1_000_000)
    with tempfile.TemporaryDirectory(prefix="quizbanco-memoria-") as pasta:
        entrada = Path(pasta) / "grande.tsv"
        planilha(entrada, tamanho)
        subprocess.run([quizbanco, "importar", "--perfil", "orlisk", str(entrada),
                        str(Path(pasta) / "banco")], capture_output=True)
        pico = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024
        bytes_entrada = entrada.stat().st_size
    print(f"entrada {bytes_entrada / 2**20:.1f} MiB, pico {pico / 2**20:.1f} MiB, "
          f"razão {pico / bytes_entrada:.2f}")


if __name__ == "__main__":
    main()
