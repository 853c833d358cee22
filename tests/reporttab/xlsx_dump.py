#!/usr/bin/env python3
"""Reads a workbook with openpyxl and prints what the report tests look at, as JSON:
the sheet names and, for the first sheet, the values, merged ranges, borders and fonts."""
import json
import sys
from decimal import Decimal

import openpyxl


def side(s):
    return s.style if s is not None and s.style else ""


def main(path):
    wb = openpyxl.load_workbook(path)
    ws = wb.worksheets[0]
    cells, borders, fonts = {}, {}, {}
    for row in ws.iter_rows():
        for c in row:
            ref = c.coordinate
            if c.value is not None:
                v = c.value
                cells[ref] = float(v) if isinstance(v, Decimal) else v
            b = c.border
            if b is not None:
                edges = [side(b.left), side(b.top), side(b.bottom), side(b.right)]
                if any(edges):
                    borders[ref] = edges
            f = c.font
            if f is not None and (f.b or (f.color is not None and f.color.rgb not in (None, "FF000000"))):
                color = f.color.rgb if f.color is not None and isinstance(f.color.rgb, str) else ""
                fonts[ref] = {"bold": bool(f.b), "color": color, "size": float(f.sz or 0)}
    out = {
        "sheets": wb.sheetnames,
        "cells": {k: (str(v) if not isinstance(v, (int, float, str)) else v) for k, v in cells.items()},
        "merged": sorted(str(r) for r in ws.merged_cells.ranges),
        "borders": borders,
        "fonts": fonts,
        "widths": {k: d.width for k, d in ws.column_dimensions.items() if d.width},
    }
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
