#!/usr/bin/python3
"""Renders a CGM file to PDF with LibreOffice Impress, for tests.

Usage: cgm_to_pdf.py INPUT.cgm OUTPUT.pdf PROFILE_DIR

LibreOffice imports a CGM picture into a 28 x 21 cm page, but a plain
conversion exports it on a 16:9 slide that cuts it; this script therefore
loads the file through UNO and sets every page to 28000 x 21000 (1/100 mm)
before exporting. PROFILE_DIR is a private user profile, so parallel runs do
not share (or lock) one.
"""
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


def main():
    if len(sys.argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    source, target, profile = (os.path.abspath(a) for a in sys.argv[1:4])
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
