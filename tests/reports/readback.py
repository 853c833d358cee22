#!/usr/bin/python3
"""Reads a produced .xlsx or .docx back with an independent reader
(python3-openpyxl, python3-docx) and prints what the tests check as JSON."""
import json
import sys


def sheet_dump(ws):
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            b = c.border
            sides = {k: getattr(b, n).style for k, n in (("l", "left"), ("r", "right"), ("t", "top"), ("b", "bottom"))
                     if getattr(b, n) is not None and getattr(b, n).style}
            color = c.font.color.rgb if c.font is not None and c.font.color is not None else None
            entry = {}
            if c.value is not None:
                entry["v"] = str(c.value)
                entry["type"] = c.data_type
            if c.font is not None and c.font.b:
                entry["bold"] = True
            if c.font is not None and c.font.sz:
                entry["size"] = float(c.font.sz)
            if isinstance(color, str):
                entry["color"] = color
            if c.alignment is not None:
                if c.alignment.horizontal:
                    entry["h"] = c.alignment.horizontal
                if c.alignment.vertical:
                    entry["va"] = c.alignment.vertical
                if c.alignment.wrap_text:
                    entry["wrap"] = True
            if sides:
                entry["border"] = sides
            if entry:
                cells[c.coordinate] = entry
    widths = {k: v.width for k, v in ws.column_dimensions.items() if v.width}
    return {
        "name": ws.title,
        "cells": cells,
        "merges": sorted(str(r) for r in ws.merged_cells.ranges),
        "widths": widths,
        "orientation": ws.page_setup.orientation,
        "title_rows": ws.print_title_rows,
        "dimension": ws.dimensions,
    }


def xlsx(path):
    from openpyxl import load_workbook
    wb = load_workbook(path)
    return {"sheets": wb.sheetnames, "first": sheet_dump(wb.worksheets[0])}


def docx_dump(path):
    import docx
    from docx.oxml.ns import qn
    d = docx.Document(path)
    body = d.element.body
    open_marks, texts, paras, bold = {}, {}, {}, set()
    current_para = []
    # A start without an end (LibreOffice writes such twins) marks nothing.
    closed = {e.get(qn("w:id")) for e in body.iter(qn("w:bookmarkEnd"))}
    for el in body.iter():
        tag = el.tag
        if tag == qn("w:p"):
            current_para = el
        elif tag == qn("w:bookmarkStart") and el.get(qn("w:id")) in closed:
            name = el.get(qn("w:name"))
            open_marks[el.get(qn("w:id"))] = name
            texts.setdefault(name, "")
            paras[name] = "".join(t.text or "" for t in current_para.iter(qn("w:t"))) if len(current_para) else ""
        elif tag == qn("w:bookmarkEnd"):
            open_marks.pop(el.get(qn("w:id")), None)
        elif tag == qn("w:t"):
            run = el.getparent()
            b = run.find(qn("w:rPr") + "/" + qn("w:b")) if run is not None else None
            is_bold = b is not None and b.get(qn("w:val")) not in ("0", "false")
            for name in open_marks.values():
                texts[name] += el.text or ""
                if el.text and is_bold:
                    bold.add(name)
        elif tag == qn("w:br"):
            for name in open_marks.values():
                texts[name] += "\n"
    pictures = len(body.findall(".//" + qn("w:drawing")))
    blobs = [r.target_part.partname for r in d.part.rels.values() if "image" in r.reltype]
    return {
        "bookmarks": texts,
        "bold": sorted(bold),
        "paragraphs_of": paras,
        "text": "\n".join(p.text for p in d.paragraphs),
        "pictures": pictures,
        "image_parts": [str(b) for b in blobs],
        "sizes": [[int(s.width), int(s.height)] for s in d.inline_shapes],
    }


def main():
    path = sys.argv[1]
    out = xlsx(path) if path.endswith(".xlsx") else docx_dump(path)
    json.dump(out, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
