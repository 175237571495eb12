#!/usr/bin/env python3
"""Checks the layering of src/: no include from a lower layer to a higher one,
and no include circle between files (a .cpp and its header are one unit).
Exits 1 and names every offence; prints nothing when the tree is clean."""
import os
import pathlib
import re
import sys

# Lowest first: a layer may include itself and those before it.
SCHICHTEN = ['platform', 'core', 'joblang', 'files', 'keywords', 'catalogdb', 'backup',
             'catalog', 'console', 'engine', 'program', 'shell', 'kennzeil']

top = pathlib.Path(__file__).resolve().parent.parent
src = top / 'src'
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def einheit(pfad):  # "src/core/log.cpp" -> "core/log"
    return os.path.splitext(os.path.relpath(pfad, src))[0]


def schicht(e):
    teile = e.split('/')
    return teile[0], 'ui' in teile[1:-1] or teile[1] == 'app' if len(teile) > 1 else False


def rang(e):
    name, fenster = schicht(e)
    return SCHICHTEN.index(name) * 2 + (1 if fenster else 0)


kanten = {}
fehler = []
for datei in sorted(src.rglob('*')):
    if datei.suffix not in ('.cpp', '.h'):
        continue
    von = einheit(datei)
    if schicht(von)[0] not in SCHICHTEN:
        fehler.append(f'{von}: Ordner gehört zu keiner Schicht')
        continue
    for name in INCLUDE.findall(datei.read_text(encoding='utf-8')):
        ziel = datei.parent / name
        if not ziel.exists():
            ziel = src / name
        if not ziel.exists():
            continue
        nach = einheit(ziel)
        if nach == von:
            continue
        kanten.setdefault(von, set()).add(nach)
        if rang(nach) > rang(von):
            fehler.append(f'{datei.relative_to(top)}: bindet "{name}" aus einer höheren Schicht ein')

# Circles: strongly connected components of the unit graph (Tarjan).
index, tief, stapel, auf, kreise = {}, {}, [], set(), []


def besuche(v):
    index[v] = tief[v] = len(index)
    stapel.append(v)
    auf.add(v)
    for w in sorted(kanten.get(v, ())):
        if w not in index:
            besuche(w)
            tief[v] = min(tief[v], tief[w])
        elif w in auf:
            tief[v] = min(tief[v], index[w])
    if tief[v] == index[v]:
        teil = []
        while True:
            w = stapel.pop()
            auf.discard(w)
            teil.append(w)
            if w == v:
                break
        if len(teil) > 1:
            kreise.append(sorted(teil))


sys.setrecursionlimit(10000)
for v in sorted(kanten):
    if v not in index:
        besuche(v)
for k in kreise:
    fehler.append('Einbindungskreis: ' + ' <-> '.join(k))

for f in fehler:
    print(f)
sys.exit(1 if fehler else 0)
