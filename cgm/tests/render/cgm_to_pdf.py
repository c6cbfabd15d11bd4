#!/usr/bin/python3
"""Renders a CGM file to PDF with LibreOffice Impress, for tests.

Usage: cgm_to_pdf.py INPUT.cgm OUTPUT.pdf PROFILE_DIR [TURNS.json]

LibreOffice imports a CGM picture into a 28 x 21 cm page, but a plain
conversion exports it on a 16:9 slide that cuts it; this script therefore
loads the file through UNO and sets every page to 28000 x 21000 (1/100 mm)
before exporting. PROFILE_DIR is a private user profile, so parallel runs do
not share (or lock) one.

TURNS.json, when given, lists for each page the turn of each text shape in
drawing order, as [hundredths of a degree counterclockwise, restricted (0/1)].
LibreOffice refuses a file whose texts are rotated (it sets a shape property
that no longer exists), so the caller hands it a copy with upright texts and
this script turns them afterwards, about the point the import meant: the
shape's top left for a TEXT, its lower left for a RESTRICTED TEXT.
"""
import json
import math
import os
import subprocess
import sys
import time
import uuid

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def connect(pipe_name, office):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    url = "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe_name
    for _ in range(600):
        if office.poll() is not None:
            raise RuntimeError("soffice ended early with status %d" % office.returncode)
        try:
            return resolver.resolve(url)
        except NoConnectException:
            time.sleep(0.1)
    raise RuntimeError("could not connect to soffice")


def text_shapes(container):
    """The text shapes of a page or group, in drawing order, groups opened."""
    for i in range(container.getCount()):
        shape = container.getByIndex(i)
        kind = shape.getShapeType()
        if kind == "com.sun.star.drawing.GroupShape":
            yield from text_shapes(shape)
        elif kind == "com.sun.star.drawing.TextShape":
            yield shape


def turn(shape, hundredths, restricted):
    """Turns `shape` counterclockwise (page y grows downwards) about the point
    the import placed it at: for a TEXT the middle of its top edge (its box
    grows to both sides of that point), for a RESTRICTED TEXT (a box of fixed
    size) its lower left corner."""
    position, size = shape.Position, shape.Size
    if restricted:
        px, py = position.X, position.Y + size.Height
    else:
        px, py = position.X + size.Width / 2.0, position.Y
    a = math.radians(hundredths / 100.0)
    c, s = math.cos(a), math.sin(a)
    m = shape.Transformation
    # x' = px + c (x - px) + s (y - py), y' = py - s (x - px) + c (y - py)
    # after the shape's own matrix.
    x = (m.Line1.Column1, m.Line1.Column2, m.Line1.Column3)
    y = (m.Line2.Column1, m.Line2.Column2, m.Line2.Column3)
    line1 = uno.createUnoStruct("com.sun.star.drawing.HomogenMatrixLine3")
    line2 = uno.createUnoStruct("com.sun.star.drawing.HomogenMatrixLine3")
    line1.Column1, line1.Column2 = c * x[0] + s * y[0], c * x[1] + s * y[1]
    line1.Column3 = c * x[2] + s * y[2] + px - c * px - s * py
    line2.Column1, line2.Column2 = -s * x[0] + c * y[0], -s * x[1] + c * y[1]
    line2.Column3 = -s * x[2] + c * y[2] + py + s * px - c * py
    m.Line1, m.Line2 = line1, line2
    shape.Transformation = m


def apply_turns(pages, turns):
    if len(turns) > pages.getCount():
        raise RuntimeError("%d pictures with texts, %d pages" % (len(turns), pages.getCount()))
    for i, page_turns in enumerate(turns):
        shapes = list(text_shapes(pages.getByIndex(i)))
        if len(shapes) != len(page_turns):
            raise RuntimeError("page %d: %d text shapes, %d texts" % (i + 1, len(shapes), len(page_turns)))
        for shape, (hundredths, restricted) in zip(shapes, page_turns):
            if hundredths:
                turn(shape, hundredths, restricted)


def main():
    if len(sys.argv) not in (4, 5):
        sys.stderr.write(__doc__)
        return 2
    source, target, profile = (os.path.abspath(a) for a in sys.argv[1:4])
    turns = []
    if len(sys.argv) == 5:
        with open(sys.argv[4]) as f:
            turns = json.load(f)
    pipe_name = "rtgtest_" + uuid.uuid4().hex
    office = subprocess.Popen(
        ["soffice", "--headless", "--invisible", "--nologo", "--norestore",
         "--nodefault", "--nolockcheck",
         "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
         "--accept=pipe,name=%s;urp;" % pipe_name],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    desktop = None
    try:
        context = connect(pipe_name, office)
        desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)
        document = desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(source), "_blank", 0,
            (prop("Hidden", True), prop("ReadOnly", True)))
        if document is None or not hasattr(document, "getDrawPages"):
            sys.stderr.write("LibreOffice could not load %s\n" % source)
            return 1
        pages = document.getDrawPages()
        apply_turns(pages, turns)
        for i in range(pages.getCount()):
            page = pages.getByIndex(i)
            page.Width = 28000
            page.Height = 21000
        document.storeToURL(uno.systemPathToFileUrl(target),
                            (prop("FilterName", "impress_pdf_Export"),))
        document.close(True)
        return 0
    finally:
        if desktop is not None:
            try:
                desktop.terminate()
            except Exception:
                pass
        try:
            office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()
            office.wait()


if __name__ == "__main__":
    sys.exit(main())
