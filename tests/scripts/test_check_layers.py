"""The folder-edge check passes on the source tree and fails on each kind of upward or outward include."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / "scripts" / "check-layers"


def run(root):
    return subprocess.run([sys.executable, str(CHECK), "--root", str(root)], capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    def test_source_tree_is_clean(self):
        result = run(ROOT)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_offending_includes_fail(self):
        cases = [
            ("model/DbTable.cpp", '#include "diagram/ERObject.h"', "model may not include diagram"),
            ("foundation/XML.h", '#include "dbms/Schema.h"', "foundation may not include dbms"),
            ("diagram/DesignPage.cpp", '#include "sqlgen/Scripter.h"', "diagram may not include sqlgen"),
            ("dbms/Schema.cpp", '#include "../model/Model.h"', "climbs out of its folder"),
            ("model/Model.cpp", "#include <QtWidgets/QWidget>", "QtWidgets outside a gui folder"),
            ("diagram/DbDesigner.cpp", '#include "diagram/gui/CanvasWidget.h"', "diagram may not include gui"),
            ("diagram/gui/CanvasWidget.cpp", '#include "app/MainWindow.h"', "gui may not include app"),
            # A window stands on its own folder: a higher core folder or a higher folder's windows are out.
            ("model/gui/frmTableEditor.cpp", '#include "checks/gui/frmResult.h"',
             "model/gui may not include checks/gui: a gui/ folder includes only its own folder's and lower"),
            ("model/gui/StylePage.cpp", '#include "diagram/Render.h"',
             "model/gui may not include diagram: a window lives in the gui/ of the highest core folder it uses"),
            ("exchange/gui/frmCSVExport.cpp", '#include "reverse/ReverseSession.h"',
             "exchange/gui may not include reverse"),
            ("cli/main.cpp", '#include "model/gui/frmTableEditor.h"', "cli may not include gui (model/gui)"),
            ("ui/EditGrid.cpp", '#include "dbms/gui/frmTemplateManager.h"', "ui may not include gui (dbms/gui)"),
        ]
        for file, line, message in cases:
            with self.subTest(file=file, line=line), tempfile.TemporaryDirectory() as tmp:
                path = pathlib.Path(tmp, file)
                path.parent.mkdir(parents=True)
                path.write_text('#include "Own.h"\n' + line + "\n")
                result = run(tmp)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)

    def test_allowed_includes_pass(self):
        with tempfile.TemporaryDirectory() as tmp:
            for file, line in [("diagram/ERObject.h", '#include "model/InterfaceObject.h"'),
                               ("tests/model/X.cpp", '#include "sqlgen/Scripter.h"'),
                               ("model/gui/frmX.cpp", "#include <QDialog>"),
                               ("database/gui/frmY.cpp", '#include "diagram/gui/CanvasWidget.h"'),
                               ("checks/gui/frmZ.cpp", '#include "model/gui/frmEditorBase.h"'),
                               ("compare/gui/frmV.cpp", '#include "exchange/Archive.h"'),
                               ("dbms/gui/frmW.cpp", '#include "ui/EditGrid.h"'),
                               ("app/Commands.cpp", '#include "compare/gui/frmCompareDiagram.h"')]:
                path = pathlib.Path(tmp, file)
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(line + "\n")
            self.assertEqual(run(tmp).returncode, 0, run(tmp).stderr)


if __name__ == "__main__":
    unittest.main()
