#!/usr/bin/env python3
# The spreadsheet side of the print dialog's export: opens the copied workbook in LibreOffice Calc
# and places the export text (read from standard input, UTF-8) in its first worksheet from its
# first cell, one line a row and one tab-separated field a cell. Numbers in the user's decimal
# separator become numbers shown with the decimals they were given, dates (dd/mm/yyyy) dates,
# everything else stays text (never a formula); each placed column takes the width of its content.
# LibreOffice is started in French, and the cells take French formats. The workbook is left open
# and unsaved for the user; LibreOffice lives on after this script ends.
#
# LibreOffice is reached on a pipe of the program's display, and started on that display: one
# that shows on another display (another session of the same user) is never used.
#
# Exit status: 0 placed; 2 LibreOffice could not be started or reached on the program's display;
# 3 the workbook could not be opened or filled (or it is already open in LibreOffice).
import argparse
import datetime
import json
import os
import re
import signal
import subprocess
import sys
import time

PLACED, NOT_STARTED, NOT_OPENED = 0, 2, 3

# The language of the LibreOffice this script starts (its menus) and of the cells' formats.
LANGUAGE, COUNTRY = "fr", "FR"


def parse_arguments():
    p = argparse.ArgumentParser(description="Place the export text in a workbook.")
    p.add_argument("--soffice", required=True, help="the LibreOffice program")
    p.add_argument("--workbook", required=True, help="the workbook to open and fill")
    p.add_argument("--decimal", default=",", help="the user's decimal separator")
    p.add_argument("--pipe", required=True,
                   help="name of the pipe LibreOffice accepts connections on (one per display)")
    p.add_argument("--display", default="",
                   help="the program's display: LibreOffice is started there, and one shown "
                        "on another display is never used")
    p.add_argument("--profile", help="LibreOffice user profile (a file: URL)")
    p.add_argument("--headless", action="store_true", help="LibreOffice without a window")
    p.add_argument("--wait", type=float, default=120.0,
                   help="seconds to wait for LibreOffice to accept the connection")
    # Tests: once placed, the open document is stored as CSV to this path (UTF-8, tab-separated,
    # texts quoted, numbers and dates not, cells as shown), what the cells and columns hold is
    # written as JSON beside it (the same path followed by ".json"), the document is closed, and
    # the LibreOffice this script started ends.
    p.add_argument("--test-copy", help=argparse.SUPPRESS)
    return p.parse_args()


DATE = re.compile(r"([0-9]{2})/([0-9]{2})/([0-9]{4})")


class DateCell:
    """A date of the export text (dd/mm/yyyy), placed as a date."""

    def __init__(self, day):
        self.day = day


class NumberCell:
    """A number of the export text, placed as a number shown with the decimals it was given."""

    def __init__(self, value, decimals):
        self.value = value
        self.decimals = decimals


def date_of(text):
    m = DATE.fullmatch(text)
    if not m:
        return None
    try:
        return datetime.date(int(m.group(3)), int(m.group(2)), int(m.group(1)))
    except ValueError:
        return None


def rows_of(text, decimal):
    """The export text as rows of cells: NumberCell for a number, DateCell for a date, str for
    anything else."""
    number = re.compile(r"[+-]?(0|[1-9][0-9]*)(" + re.escape(decimal) + r"[0-9]+)?")
    rows = []
    lines = text.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    for line in lines:
        fields = line.split("\t")
        if len(fields) > 1 and fields[-1] == "":
            fields.pop()   # every line ends with a tab
        row = []
        for f in fields:
            digits = sum(c.isdigit() for c in f)
            # Beyond 15 digits a number would not keep them all: it stays the text it is.
            day = date_of(f)
            if number.fullmatch(f) and digits <= 15:
                fraction = f.partition(decimal)[2]
                row.append(NumberCell(float(f.replace(decimal, ".")), len(fraction)))
            elif day is not None:
                row.append(DateCell(day))
            else:
                row.append(f)
        rows.append(row)
    return rows


def start_office(args):
    command = [args.soffice,
               "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % args.pipe,
               "--norestore", "--nologo", "--nodefault", "--nolockcheck"]
    if args.headless:
        command.append("--headless")
    if args.profile:
        command.append("-env:UserInstallation=" + args.profile)
    # Its menus and its own defaults in French, whatever the language of the session.
    environment = dict(os.environ)
    french = "%s_%s.UTF-8" % (LANGUAGE, COUNTRY)
    environment.update(LANGUAGE="%s_%s:%s" % (LANGUAGE, COUNTRY, LANGUAGE), LC_ALL=french,
                       LANG=french)
    if args.display:
        environment["DISPLAY"] = args.display
    return subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True, env=environment)


def connect(uno, args):
    """The office's component context, starting LibreOffice when none answers on the pipe."""
    from com.sun.star.connection import NoConnectException
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    url = "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % args.pipe
    try:
        return resolver.resolve(url), None
    except NoConnectException:
        pass
    # A LibreOffice already running for this user takes the accept string over from the new
    # launcher, which then ends; so an ended launcher is no failure until the wait is over.
    process = start_office(args)
    deadline = time.monotonic() + args.wait
    while time.monotonic() < deadline:
        time.sleep(0.25)
        try:
            return resolver.resolve(url), process
        except NoConnectException:
            continue
    end_office(process, None)
    return None, None


def office_display(context):
    """The display the office answering on the pipe shows its windows on."""
    expander = context.getValueByName("/singletons/com.sun.star.util.theMacroExpander")
    return expander.expandMacros("${DISPLAY}")


def end_office(process, desktop):
    if process is None:
        return
    if desktop is not None:
        try:
            desktop.terminate()
        except Exception:
            pass
    try:
        process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        pass
    # The launcher may have left the office's own process behind: its whole group goes.
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except OSError:
        pass


def property_values(uno, **values):
    result = []
    for name, value in values.items():
        p = uno.createUnoStruct("com.sun.star.beans.PropertyValue")
        p.Name = name
        p.Value = value
        result.append(p)
    return tuple(result)


def is_open(desktop, url):
    components = desktop.getComponents().createEnumeration()
    while components.hasMoreElements():
        c = components.nextElement()
        if hasattr(c, "getURL") and c.getURL() == url:
            return True
    return False


# The export text begins with four lines of titles; the grid's rows follow.
TITLE_LINES = 4


def french_locale(uno):
    locale = uno.createUnoStruct("com.sun.star.lang.Locale")
    locale.Language, locale.Country = LANGUAGE, COUNTRY
    return locale


def format_key(uno, formats, cell):
    """The key of the French format of a number or date cell."""
    locale = french_locale(uno)
    if isinstance(cell, DateCell):
        return formats.getFormatIndex(
            uno.getConstantByName("com.sun.star.i18n.NumberFormatIndex.DATE_SYS_DDMMYYYY"), locale)
    if cell.decimals == 0:
        return formats.getStandardFormat(
            uno.getConstantByName("com.sun.star.util.NumberFormat.NUMBER"), locale)
    code = formats.generateFormat(0, locale, False, False, cell.decimals, 1)
    key = formats.queryKey(code, locale, False)
    return key if key != -1 else formats.addNew(code, locale)


def set_formats(uno, doc, sheet, formatted):
    """Gives each key's cells (a list of (column, row)) that format, a whole run down a column at
    a time."""
    index = sheet.getRangeAddress().Sheet
    for key, cells in formatted.items():
        runs = []   # [column, first row, last row]
        for c, r in sorted(cells):
            if runs and runs[-1][0] == c and runs[-1][2] == r - 1:
                runs[-1][2] = r
            else:
                runs.append([c, r, r])
        addresses = []
        for c, first, last in runs:
            a = uno.createUnoStruct("com.sun.star.table.CellRangeAddress")
            a.Sheet, a.StartColumn, a.StartRow, a.EndColumn, a.EndRow = index, c, first, c, last
            addresses.append(a)
        ranges = doc.createInstance("com.sun.star.sheet.SheetCellRanges")
        ranges.addRangeAddresses(tuple(addresses), False)
        ranges.setPropertyValue("NumberFormat", key)


def place_rows(uno, doc, sheet, rows, first, width):
    """Places rows from the sheet's row `first`, each number and date with its French format."""
    if not rows:
        return
    null = doc.getPropertyValue("NullDate")
    origin = datetime.date(null.Year, null.Month, null.Day)
    formats = doc.getNumberFormats()
    keys = {}        # (kind, decimals) -> format key
    formatted = {}   # format key -> [(column, row)]
    data = []
    for r, row in enumerate(rows, first):
        cells = []
        for c, cell in enumerate(row):
            if isinstance(cell, DateCell):
                cells.append(float((cell.day - origin).days))
                kind = ("date", 0)
            elif isinstance(cell, NumberCell):
                cells.append(cell.value)
                kind = ("number", cell.decimals)
            else:
                cells.append(cell)
                continue
            if kind not in keys:
                keys[kind] = format_key(uno, formats, cell)
            formatted.setdefault(keys[kind], []).append((c, r))
        data.append(tuple(cells) + ("",) * (width - len(cells)))
    sheet.getCellRangeByPosition(0, first, width - 1, first + len(rows) - 1).setDataArray(
        tuple(data))
    set_formats(uno, doc, sheet, formatted)


def place(uno, doc, rows):
    sheet = doc.getSheets().getByIndex(0)
    width = max((len(r) for r in rows), default=0)
    if width == 0:
        return
    # The grid first, so that each column takes the width of the grid's content; the titles,
    # placed afterwards, run over the empty cells beside them as they are.
    place_rows(uno, doc, sheet, rows[TITLE_LINES:], TITLE_LINES, width)
    columns = sheet.getColumns()
    for c in range(width):
        columns.getByIndex(c).setPropertyValue("OptimalWidth", True)
    place_rows(uno, doc, sheet, rows[:TITLE_LINES], 0, width)
    controller = doc.getCurrentController()
    if controller is not None:
        controller.setActiveSheet(sheet)


def store_test_copy(uno, desktop, doc, path):
    doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(path)),
                   property_values(uno, FilterName="Text - txt - csv (StarCalc)",
                                   FilterOptions="9,34,76,1,,0,true,true,true,false"))
    sheet = doc.getSheets().getByIndex(0)
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    end = cursor.getRangeAddress()
    formats = doc.getNumberFormats()
    cells = []
    for r in range(end.EndRow + 1):
        for c in range(end.EndColumn + 1):
            cell = sheet.getCellByPosition(c, r)
            if cell.getType().value == "EMPTY":
                continue
            number_format = formats.getByKey(cell.getPropertyValue("NumberFormat"))
            locale = number_format.getPropertyValue("Locale")
            name = cell.getPropertyValue("AbsoluteName").split(".")[-1].replace("$", "")
            cells.append({"cell": name,
                          "shown": cell.getString(),
                          "format": number_format.getPropertyValue("FormatString"),
                          "locale": "%s-%s" % (locale.Language, locale.Country)})
    columns = []
    for c in range(end.EndColumn + 1):
        column = sheet.getColumns().getByIndex(c)
        columns.append({"width": column.getPropertyValue("Width"),
                        "optimal": column.getPropertyValue("OptimalWidth")})
    # A new spreadsheet's first sheet is named in the office's own language.
    blank = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                         property_values(uno, Hidden=True))
    try:
        new_sheet = blank.getSheets().getElementNames()[0]
    finally:
        blank.close(True)
    with open(path + ".json", "w", encoding="utf-8") as out:
        json.dump({"cells": cells, "columns": columns, "newSheetName": new_sheet}, out,
                  ensure_ascii=False, indent=1)


def main():
    args = parse_arguments()
    text = sys.stdin.buffer.read().decode("utf-8")
    try:
        import uno
    except ImportError:
        print("LibreOffice's Python bridge is not installed", file=sys.stderr)
        return NOT_STARTED
    try:
        context, process = connect(uno, args)
    except Exception as e:
        print("LibreOffice could not be reached: %s" % e, file=sys.stderr)
        return NOT_STARTED
    if context is None:
        print("LibreOffice did not answer", file=sys.stderr)
        return NOT_STARTED
    # A LibreOffice of the user's other session, on another display, may have taken the pipe
    # over from the launcher: the workbook would open where the user cannot see it.
    if args.display and office_display(context) != args.display:
        print("the LibreOffice that answers shows on another display", file=sys.stderr)
        return NOT_STARTED
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop",
                                                               context)
    status = NOT_OPENED
    doc = None
    try:
        url = uno.systemPathToFileUrl(os.path.abspath(args.workbook))
        # An earlier export still open keeps what the user may have done in it.
        if is_open(desktop, url):
            print("the workbook is already open", file=sys.stderr)
        else:
            doc = desktop.loadComponentFromURL(url, "_blank", 0, ())
            if doc is None or not hasattr(doc, "getSheets"):
                print("the workbook is not a spreadsheet", file=sys.stderr)
                if doc is not None:
                    doc.close(True)
                    doc = None
            else:
                place(uno, doc, rows_of(text, args.decimal))
                status = PLACED
    except Exception as e:
        print("the workbook could not be filled: %s" % e, file=sys.stderr)
    # The launcher still runs while the office it started lives; one that handed over to an
    # office already running for the user has ended, and that office is never ended here.
    own_office = process is not None and process.poll() is None
    if args.test_copy:
        try:
            if doc is not None:
                store_test_copy(uno, desktop, doc, args.test_copy)
                doc.close(True)
        finally:
            end_office(process, desktop)
    elif doc is not None:
        try:
            doc.getCurrentController().getFrame().getContainerWindow().toFront()
        except Exception:
            pass
    elif own_office and not desktop.getComponents().createEnumeration().hasMoreElements():
        # Nothing to show the user: the office started for this export ends with it.
        end_office(process, desktop)
    return status


def close_connections():
    """Ends this process's connections to LibreOffice and waits for their threads. One still
    sending when the interpreter exits races the runtime's teardown and crashes the script, with
    nothing said, after its work is done."""
    uno = sys.modules.get("uno")
    if uno is None:
        return
    local = uno.getComponentContext()
    factory = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.BridgeFactory", local)
    for bridge in factory.getExistingBridges():
        try:
            bridge.dispose()
        except Exception:
            pass   # one the office already closed has no thread left


if __name__ == "__main__":
    status = main()
    close_connections()
    sys.exit(status)
