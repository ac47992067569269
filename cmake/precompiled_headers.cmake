# SPDX-License-Identifier: GPL-3.0-or-later
# Precompiled headers for the heavy Qt and GoogleTest headers: most of a source file's
# compile time goes to parsing them. One header per group of targets built with the same
# flags; the test programs share one (REUSE_FROM). Off in builds that check that every file
# includes what it uses.

option(LUMIDOT_PRECOMPILED_HEADERS "Precompile the Qt and GoogleTest headers" ON)
if(LUMIDOT_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A header gcc cannot use is a warning (an error with LUMIDOT_WERROR), not a silent reparse.
  add_compile_options(-Winvalid-pch)
endif()

set(LUMIDOT_MODEL_PCH
  <QByteArray> <QDir> <QFile> <QFileInfo> <QImage> <QPainter> <QRect> <QString>
  <QStringList> <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <memory>
  <optional> <utility> <vector>)
set(LUMIDOT_WIDGETS_PCH
  ${LUMIDOT_MODEL_PCH} <QAction> <QApplication> <QBoxLayout> <QCheckBox> <QComboBox>
  <QKeyEvent> <QLabel> <QLineEdit> <QMainWindow> <QMenu> <QMouseEvent> <QPushButton>
  <QScrollArea> <QSpinBox> <QTimer> <QWidget>)
set(LUMIDOT_TEST_PCH
  ${LUMIDOT_WIDGETS_PCH} <gtest/gtest.h> <QElapsedTimer> <QPlainTextEdit> <QRadioButton>
  <QRegularExpression> <QStatusBar> <QTemporaryDir> <QTest> <map> <set> <string>)

# Gives `target` the precompiled `headers` (a list variable's name).
function(lumidot_precompile target headers)
  if(LUMIDOT_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${${headers}})
  endif()
endfunction()

# Lets `target` use the precompiled header of `from`, which has the same compile flags.
function(lumidot_precompile_from target from)
  if(LUMIDOT_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
