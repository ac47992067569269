// SPDX-License-Identifier: GPL-3.0-or-later
// Saves two memory images in turn to the file named by its argument, as Save does, until it
// is killed; it writes one byte to standard output once the first save is done.
#include <unistd.h>

#include <QByteArray>
#include <QString>

#include "files/file_writing.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const QString path = QString::fromLocal8Bit(argv[1]);
  const QByteArray images[] = {QByteArray(372, '\xAA'), QByteArray(372, '\x55')};
  for (unsigned long n = 0;; ++n) {
    if (!WriteFileHead(path, images[n % 2])) return 1;
    if (n == 0 && write(STDOUT_FILENO, "r", 1) != 1) return 1;
  }
}
