// SPDX-License-Identifier: GPL-3.0-or-later
// A small bitmap font of family "ES03" (printable ASCII, each glyph a 6 x 8 box), written as
// BDF into a temporary folder and registered with the application's font database while the
// object lives. It stands in for the calculator key font.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>

class RegisteredKeyFont {
 public:
  RegisteredKeyFont() {
    QFile file(dir_.filePath(QStringLiteral("es03.bdf")));
    if (!dir_.isValid() || !file.open(QIODevice::WriteOnly) || file.write(Bdf()) < 0) return;
    file.close();
    id_ = QFontDatabase::addApplicationFont(file.fileName());
  }
  ~RegisteredKeyFont() {
    if (id_ >= 0) QFontDatabase::removeApplicationFont(id_);
  }
  RegisteredKeyFont(const RegisteredKeyFont&) = delete;
  RegisteredKeyFont& operator=(const RegisteredKeyFont&) = delete;

  int id() const { return id_; }

 private:
  static QByteArray Bdf() {
    QByteArray b =
        "STARTFONT 2.1\n"
        "FONT -lumidot-ES03-medium-r-normal--8-80-75-75-c-60-iso10646-1\n"
        "SIZE 8 75 75\n"
        "FONTBOUNDINGBOX 6 8 0 -1\n"
        "STARTPROPERTIES 5\n"
        "FAMILY_NAME \"ES03\"\n"
        "WEIGHT_NAME \"Medium\"\n"
        "SLANT \"R\"\n"
        "FONT_ASCENT 7\n"
        "FONT_DESCENT 1\n"
        "ENDPROPERTIES\n"
        "CHARS 95\n";
    for (int c = 32; c < 127; ++c) {
      const QByteArray code = QByteArray::number(c);
      b += "STARTCHAR U" + code + "\nENCODING " + code +
           "\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 6 8 0 -1\nBITMAP\n";
      for (int row = 0; row < 8; ++row) {
        b += c == 32 ? "00\n" : (row == 0 || row == 7) ? "FC\n" : "84\n";
      }
      b += "ENDCHAR\n";
    }
    b += "ENDFONT\n";
    return b;
  }

  QTemporaryDir dir_;
  int id_ = -1;
};
