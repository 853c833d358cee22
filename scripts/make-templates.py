#!/usr/bin/python3
"""Makes the report and document templates in templates/.

Run with Debian's python3 (python3-openpyxl, python3-docx):
    /usr/bin/python3 scripts/make-templates.py
The program writes only certain cells and bookmarks; everything else here
(headings, captions, widths, print setup) is the template's own and a user may
change it in any office program.
"""
import copy
import datetime
import os
import sys

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, Side
from openpyxl.worksheet.properties import PageSetupProperties

import docx
from docx.enum.section import WD_ORIENT
from docx.enum.table import WD_TABLE_ALIGNMENT
from docx.enum.text import WD_ALIGN_PARAGRAPH, WD_TAB_ALIGNMENT
from docx.oxml import OxmlElement
from docx.oxml.ns import qn
from docx.shared import Cm, Pt

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "templates")
STAMP = datetime.datetime(2026, 12, 1, 9, 0, 0)
THIN = Side(style="thin")
BOX = Border(left=THIN, right=THIN, top=THIN, bottom=THIN)
AGENCY = "Кадровое агентство"


# ---------------------------------------------------------------- spreadsheets

def book(sheet_title):
    wb = Workbook()
    ws = wb.active
    ws.title = sheet_title
    wb.properties.creator = AGENCY
    wb.properties.created = STAMP
    wb.properties.modified = STAMP
    wb.properties.lastModifiedBy = AGENCY
    return wb, ws


def widths(ws, cols):
    for letter, width in cols.items():
        ws.column_dimensions[letter].width = width


def captions(ws, row, texts, height=30):
    for col, text in texts.items():
        c = ws[f"{col}{row}"]
        c.value = text
        c.font = Font(bold=True)
        c.alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
        c.border = BOX
    ws.row_dimensions[row].height = height


def print_setup(ws, landscape=True, title_rows=None):
    ws.page_setup.orientation = "landscape" if landscape else "portrait"
    ws.page_setup.paperSize = ws.PAPERSIZE_A4
    ws.sheet_properties.pageSetUpPr = PageSetupProperties(fitToPage=True)
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 0
    ws.page_margins.left = ws.page_margins.right = 0.5
    ws.page_margins.top = ws.page_margins.bottom = 0.6
    ws.oddFooter.center.text = "Страница &P из &N"
    ws.oddFooter.right.text = "&D"
    if title_rows:
        ws.print_title_rows = title_rows


def payroll():
    wb, ws = book("Зарплата")
    ws["A1"] = AGENCY
    ws["A1"].font = Font(italic=True, color="FF595959")
    ws["A2"].font = Font(bold=True, size=12)          # the program's title line
    captions(ws, 4, {"A": "Учетный №", "B": "Фамилия, имя, отчество", "C": "Паспорт (серия, номер)",
                     "D": "Кем выдан паспорт", "E": "Дата выдачи", "F": "Телефон", "G": "Банк",
                     "H": "Номер счета", "I": "Номер карты", "J": "К выплате, руб."})
    widths(ws, {"A": 10, "B": 32, "C": 16, "D": 30, "E": 12, "F": 15, "G": 22, "H": 23, "I": 20, "J": 14})
    for col in "ABCDEFGHI":
        ws.column_dimensions[col].alignment = Alignment(vertical="top", wrap_text=True)
    ws.column_dimensions["J"].number_format = "#,##0.00"
    print_setup(ws, title_rows="4:4")
    ws.freeze_panes = "A5"
    wb.save(os.path.join(OUT, "Зарплата_сотрудников.xlsx"))


def detail():
    wb, ws = book("Детализация")
    ws["A1"] = AGENCY
    ws["A1"].font = Font(italic=True, color="FF595959")
    widths(ws, {"A": 12, "B": 30, "C": 11, "D": 11, "E": 12, "F": 12, "G": 2, "H": 16, "I": 16})
    for col in "CDEFHI":
        ws.column_dimensions[col].alignment = Alignment(horizontal="right")
    for col in "HI":
        ws.column_dimensions[col].number_format = "#,##0.00"
    print_setup(ws, landscape=False)
    wb.save(os.path.join(OUT, "Отчет_Детализации.xlsx"))


def summary():
    wb, ws = book("Сводная")
    ws["A1"] = AGENCY
    ws["A1"].font = Font(italic=True, color="FF595959")
    ws["A2"].font = Font(bold=True, size=12)
    captions(ws, 4, {"A": "Клиент", "B": "Выплачено сотрудникам", "D": "Выставлено клиенту",
                     "F": "Удержано за форму", "G": "Разница"}, height=20)
    for col in "CEH":
        ws[f"{col}4"].border = BOX
    ws.merge_cells("A4:A5")
    ws.merge_cells("B4:C4")
    ws.merge_cells("D4:E4")
    ws.merge_cells("F4:F5")
    ws.merge_cells("G4:H4")
    captions(ws, 5, {"B": "Часы", "C": "Сумма", "D": "Человеко-часы", "E": "Сумма", "G": "Часы", "H": "Сумма"})
    for col in "AF":
        ws[f"{col}5"].border = BOX
    widths(ws, {"A": 40, "B": 12, "C": 14, "D": 14, "E": 14, "F": 12, "G": 12, "H": 14})
    ws.column_dimensions["H"].number_format = "#,##0.00"
    print_setup(ws, title_rows="4:5")
    wb.save(os.path.join(OUT, "Сводная_оплаты.xlsx"))


def passports():
    wb, ws = book("Паспорта")
    captions(ws, 1, {"A": "Учетный №", "B": "Фамилия, имя, отчество", "C": "Серия", "D": "Номер",
                     "E": "Код подразделения", "F": "Кем выдан", "G": "Дата выдачи", "H": "Дата рождения",
                     "I": "Место рождения", "J": "Адрес регистрации", "K": "Адрес проживания", "L": "Телефон"})
    widths(ws, {"A": 10, "B": 30, "C": 8, "D": 10, "E": 11, "F": 30, "G": 11, "H": 11, "I": 22, "J": 32,
                "K": 32, "L": 15})
    for col in "ABCDEFGHIJKL":
        ws.column_dimensions[col].alignment = Alignment(vertical="top", wrap_text=True)
    print_setup(ws, title_rows="1:1")
    ws.freeze_panes = "A2"
    wb.save(os.path.join(OUT, "Паспортные_данные.xlsx"))


def plan_blank():
    wb, ws = book("Бланк")
    ws["A1"] = "Бланк планирования"
    ws["A1"].font = Font(bold=True, size=14)
    ws["A1"].alignment = Alignment(horizontal="center")
    ws.merge_cells("A1:H1")
    ws["A2"] = AGENCY
    ws["A2"].alignment = Alignment(horizontal="center")
    ws["A2"].font = Font(italic=True, color="FF595959")
    ws.merge_cells("A2:H2")
    for row, text in ((5, "Клиент:"), (6, "Заказ №:"), (7, "Дата заказа:")):
        ws[f"B{row}"] = text
        ws[f"B{row}"].font = Font(bold=True)
        ws[f"B{row}"].alignment = Alignment(horizontal="right")
        ws[f"C{row}"].font = Font(size=12)
        ws[f"C{row}"].alignment = Alignment(horizontal="left")
    captions(ws, 9, {"A": "№", "B": "Учетный №", "C": "Сотрудник", "D": "Подпись о прибытии",
                     "E": "Начало работы", "F": "Окончание работы", "G": "Отработано часов", "H": "Подпись"})
    widths(ws, {"A": 5, "B": 11, "C": 30, "D": 14, "E": 18, "F": 14, "G": 12, "H": 14})
    ws.column_dimensions["A"].alignment = Alignment(horizontal="center")
    print_setup(ws, title_rows="9:9")
    wb.save(os.path.join(OUT, "Бланк_планирования.xlsx"))


# ---------------------------------------------------------------- documents

_bookmark_id = [0]


def bookmark(paragraph, name, placeholder=None, bold=False, size=None):
    """A bookmark at the end of the paragraph; with a placeholder text inside it."""
    _bookmark_id[0] += 1
    start = OxmlElement("w:bookmarkStart")
    start.set(qn("w:id"), str(_bookmark_id[0]))
    start.set(qn("w:name"), name)
    end = OxmlElement("w:bookmarkEnd")
    end.set(qn("w:id"), str(_bookmark_id[0]))
    paragraph._p.append(start)
    if placeholder:
        run = paragraph.add_run(placeholder)
        run.bold = bold
        if size:
            run.font.size = size
        paragraph._p.append(end)
        return run
    # An empty run after the bookmark carries the formatting typing takes on.
    paragraph._p.append(end)
    run = paragraph.add_run("")
    run.bold = bold
    if size:
        run.font.size = size
    return run


def new_document(title):
    d = docx.Document()
    d.core_properties.author = AGENCY
    d.core_properties.title = title
    d.core_properties.created = STAMP
    d.core_properties.modified = STAMP
    d.core_properties.last_modified_by = AGENCY
    d.core_properties.revision = 1
    style = d.styles["Normal"]
    style.font.name = "Times New Roman"
    style.font.size = Pt(12)
    style.element.rPr.rFonts.set(qn("w:eastAsia"), "Times New Roman")
    sec = d.sections[0]
    sec.page_height, sec.page_width = Cm(29.7), Cm(21.0)
    sec.left_margin, sec.right_margin = Cm(2.5), Cm(1.5)
    sec.top_margin, sec.bottom_margin = Cm(2.0), Cm(2.0)
    return d


def para(d, text="", bold=False, align=None, size=None, space_after=Pt(4)):
    p = d.add_paragraph()
    if text:
        r = p.add_run(text)
        r.bold = bold
        if size:
            r.font.size = size
    if align is not None:
        p.alignment = align
    p.paragraph_format.space_after = space_after
    return p


def contract():
    d = new_document("Трудовой договор")
    p = para(d, "ТРУДОВОЙ ДОГОВОР № ", bold=True, align=WD_ALIGN_PARAGRAPH.CENTER, size=Pt(14))
    bookmark(p, "UchNum", bold=True, size=Pt(14))
    para(d, "с работником, выполняющим временные работы", align=WD_ALIGN_PARAGRAPH.CENTER)
    p = para(d, "г. Москва\t", space_after=Pt(12))
    p.paragraph_format.tab_stops.add_tab_stop(Cm(17), WD_TAB_ALIGNMENT.RIGHT)
    bookmark(p, "Empl_Date")
    p = para(d, f"{AGENCY}, именуемое в дальнейшем «Работодатель», в лице генерального директора, "
                "действующего на основании Устава, с одной стороны, и гражданин(ка) ",
             align=WD_ALIGN_PARAGRAPH.JUSTIFY)
    bookmark(p, "FIO", bold=True)
    p.add_run(", именуемый(ая) в дальнейшем «Работник», с другой стороны, заключили настоящий "
              "договор о нижеследующем:")
    sections = [
        ("1. Предмет договора",
         ["1.1. Работодатель поручает, а Работник принимает на себя выполнение работ на объектах клиентов "
          "Работодателя по заявкам Работодателя.",
          "1.2. Договор заключен на неопределенный срок. Работа по договору является для Работника работой "
          "по совместительству, если иное не указано отдельно."]),
        ("2. Права и обязанности сторон",
         ["2.1. Работник обязан добросовестно выполнять порученную работу, соблюдать правила внутреннего "
          "распорядка и требования охраны труда на объекте.",
          "2.2. Работодатель обязан обеспечить Работника работой по заявкам, инструктажем и своевременно "
          "выплачивать заработную плату."]),
        ("3. Оплата труда",
         ["3.1. Оплата производится за фактически отработанное время по ставкам, действующим на дату "
          "выполнения работ, не реже двух раз в месяц."]),
        ("4. Прочие условия",
         ["4.1. Договор составлен в двух экземплярах, имеющих одинаковую юридическую силу, по одному для "
          "каждой из сторон."]),
    ]
    for heading, texts in sections:
        para(d, heading, bold=True)
        for t in texts:
            para(d, t, align=WD_ALIGN_PARAGRAPH.JUSTIFY)
    para(d, "5. Реквизиты и подписи сторон", bold=True)
    table = d.add_table(rows=1, cols=2)
    table.alignment = WD_TABLE_ALIGNMENT.CENTER
    left, right = table.rows[0].cells
    left.width = right.width = Cm(8.5)
    table.columns[0].width = table.columns[1].width = Cm(8.5)
    left.paragraphs[0].add_run("Работодатель:").bold = True
    left.add_paragraph(AGENCY)
    left.add_paragraph("")
    left.add_paragraph("_______________ / Генеральный директор /")
    right.paragraphs[0].add_run("Работник:").bold = True
    p = right.add_paragraph()
    bookmark(p, "FIO2")
    p = right.add_paragraph("Паспорт серия ")
    bookmark(p, "Pasp_ser", "______")
    p.add_run(" № ")
    bookmark(p, "Pasp_Num", "____________")
    p = right.add_paragraph("выдан ")
    bookmark(p, "Pasp_date", "«___» ____________ _____ г.")
    p = right.add_paragraph()
    bookmark(p, "Pasp_Org", "______________________________________")
    right.add_paragraph("")
    right.add_paragraph("_______________ / подпись /")
    para(d, "")
    p = para(d, "Второй экземпляр договора получил(а): ")
    bookmark(p, "FIO3")
    para(d, "Подпись: _______________      Дата: «___» ____________ ______ г.")
    p = para(d, "")
    bookmark(p, "End")
    d.save(os.path.join(OUT, "Трудовой_договор.docx"))


def cell_margins(cell, cm):
    tcPr = cell._tc.get_or_add_tcPr()
    mar = OxmlElement("w:tcMar")
    for side in ("top", "left", "bottom", "right"):
        el = OxmlElement(f"w:{side}")
        el.set(qn("w:w"), str(int(cm * 567)))
        el.set(qn("w:type"), "dxa")
        mar.append(el)
    tcPr.append(mar)


def table_borders(table, size=12):
    tblPr = table._tbl.tblPr
    borders = OxmlElement("w:tblBorders")
    for side in ("top", "left", "bottom", "right"):
        el = OxmlElement(f"w:{side}")
        el.set(qn("w:val"), "single")
        el.set(qn("w:sz"), str(size))
        el.set(qn("w:color"), "1F3864")
        borders.append(el)
    tblPr.append(borders)


def badge():
    d = new_document("Бейдж")
    table = d.add_table(rows=1, cols=2)
    table.autofit = False
    table_borders(table)
    photo, text = table.rows[0].cells
    photo.width, text.width = Cm(3.6), Cm(5.4)
    table.columns[0].width, table.columns[1].width = Cm(3.6), Cm(5.4)
    for c in (photo, text):
        cell_margins(c, 0.2)
    bookmark(photo.paragraphs[0], "FOTO")
    photo.paragraphs[0].alignment = WD_ALIGN_PARAGRAPH.CENTER
    p = text.paragraphs[0]
    r = p.add_run(AGENCY.upper())
    r.font.size = Pt(9)
    r.bold = True
    p.alignment = WD_ALIGN_PARAGRAPH.CENTER
    p = text.add_paragraph()
    bookmark(p, "Family", bold=True, size=Pt(16))
    p.alignment = WD_ALIGN_PARAGRAPH.CENTER
    p = text.add_paragraph()
    bookmark(p, "Name", size=Pt(14))
    p.alignment = WD_ALIGN_PARAGRAPH.CENTER
    p = text.add_paragraph()
    bookmark(p, "Otch", size=Pt(14))
    p.alignment = WD_ALIGN_PARAGRAPH.CENTER
    p = text.add_paragraph()
    p.alignment = WD_ALIGN_PARAGRAPH.CENTER
    r = p.add_run("Учетный № ")
    r.font.size = Pt(10)
    bookmark(p, "UchNum", bold=True, size=Pt(10))
    p = para(d, "")
    bookmark(p, "End")
    d.save(os.path.join(OUT, "Бейдж.docx"))


def client_card():
    d = new_document("Карточка клиента")
    para(d, "КАРТОЧКА КЛИЕНТА", bold=True, align=WD_ALIGN_PARAGRAPH.CENTER, size=Pt(14), space_after=Pt(12))
    table = d.add_table(rows=3, cols=2)
    table.style = "Table Grid"
    table.columns[0].width, table.columns[1].width = Cm(4.5), Cm(12.5)
    for row, (caption, name) in zip(table.rows, (("Клиент:", "Client"), ("Фактический адрес:", "Adres"),
                                                   ("Примечания:", "Comms"))):
        row.cells[0].width, row.cells[1].width = Cm(4.5), Cm(12.5)
        row.cells[0].paragraphs[0].add_run(caption).bold = True
        bookmark(row.cells[1].paragraphs[0], name, bold=(name == "Client"))
    para(d, "")
    para(d, "Схема проезда:", bold=True)
    p = para(d, "", align=WD_ALIGN_PARAGRAPH.CENTER)
    bookmark(p, "Map")
    p = para(d, "")
    bookmark(p, "End")
    d.save(os.path.join(OUT, "Карточка_клиента.docx"))


def normalize(path):
    """Rewrites the zip with fixed entry times, so that making the templates
    again without a change gives the same bytes."""
    import zipfile
    with zipfile.ZipFile(path) as z:
        entries = [(i.filename, z.read(i.filename)) for i in z.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=STAMP.timetuple()[:6])
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, data)


def record_shipped():
    """Adds the hashes of the files made now to the list of shipped versions:
    the build replaces an installed template only while it is one of them."""
    import hashlib
    listing = os.path.join(OUT, "shipped-sha256.txt")
    lines = []
    if os.path.exists(listing):
        with open(listing, encoding="utf-8") as f:
            lines = [l.rstrip("\n") for l in f if l.strip()]
    for name in sorted(os.listdir(OUT)):
        if not name.endswith((".xlsx", ".docx")):
            continue
        normalize(os.path.join(OUT, name))
        with open(os.path.join(OUT, name), "rb") as f:
            line = f"{hashlib.sha256(f.read()).hexdigest()}  {name}"
        if line not in lines:
            lines.append(line)
    with open(listing, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    payroll()
    detail()
    summary()
    passports()
    plan_blank()
    contract()
    badge()
    client_card()
    record_shipped()
    return 0


if __name__ == "__main__":
    sys.exit(main())
