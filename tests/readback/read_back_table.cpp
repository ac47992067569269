// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the accuracy table of the screen reading on the synthetic photos, as Markdown,
// and with a folder given writes each case's photo and its read-back there. With --photo it
// photographs the screen a memory file shows instead (turned 5°, tilted 8°, as a JPEG).
//   read_back_table [FOLDER]
//   read_back_table --photo SCREEN.ldm PHOTO.jpg
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "readback/screen_photo.h"
#include "support/photo_synth.h"
#include "support/read_back_cases.h"
#include "support/screen_pictures.h"

namespace {

// The read-back drawn as the screen shows it, wrong dots in red, uncertain ones ringed.
QImage DrawReading(const MemoryImage& truth, const ScreenReading& reading) {
  // Each dot gets a 6 pixel step but only a 5 pixel square, which leaves a gap as on a screen: dot
  // X 1 covers pixels 0 to 4 and X 2 starts at 6.
  constexpr int kScale = 6;
  QImage out(kDotsX * kScale, kDotsY * kScale, QImage::Format_RGB888);
  out.fill(QColor(178, 190, 160));
  QPainter p(&out);
  for (int Y = 1; Y <= kDotsY; ++Y) {
    for (int X = 1; X <= kDotsX; ++X) {
      const int bit = DotBit(X, Y);
      const bool read = GetBit(reading.memory, bit);
      const QRect r((X - 1) * kScale, (Y - 1) * kScale, kScale - 1, kScale - 1);
      if (read != GetBit(truth, bit)) {
        // Strong red is a dot read as set that is clear in truth; pale red is a set dot the
        // reading missed.
        p.fillRect(r, read ? QColor(200, 0, 0) : QColor(255, 150, 150));
      } else if (read) {
        p.fillRect(r, QColor(46, 52, 50));
      }
      if (reading.uncertain[static_cast<size_t>(bit)]) {
        p.setPen(QColor(230, 140, 0));
        // The ring comes after the fill so that it stays visible. drawRect reaches one pixel
        // beyond the given width and height, hence the -1 to stay inside the square.
        p.drawRect(r.adjusted(0, 0, -1, -1));
      }
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc == 4 && QByteArray(argv[1]) == "--photo") {
    QFile in(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly)) return 1;
    // At most one screen of bytes is read: a shorter file ends with exit code 1, and anything
    // after the screen in a longer one is ignored. The size check also makes the copy below fit
    // exactly.
    const QByteArray bytes = in.read(kMemorySize);
    if (bytes.size() != kMemorySize) return 1;
    MemoryImage screen;
    std::copy(bytes.begin(), bytes.end(), screen.begin());
    PhotoScene scene;
    scene.width = 2400;
    scene.height = 1800;
    scene.coverage = 0.45;
    scene.rotation = 5;
    scene.tilt_x = 8;
    scene.blur_gaps = 0.7;
    scene.noise = 3;
    scene.jpeg_quality = 85;
    return SavePhoto(SynthesizePhoto(screen, scene), scene, QString::fromLocal8Bit(argv[3])) ? 0
                                                                                             : 1;
  }
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  // The photos are read back from files here, which go away with this object when main ends.
  QTemporaryDir temp;
  const MemoryImage busy = screen_pictures::Busy();
  const MemoryImage negative = screen_pictures::Negative(busy);
  if (!folder.isEmpty()) {
    // The pictures shown, for comparing what the editor reads from the photos.
    for (const auto& [name, memory] :
         {std::pair{"busy.ldm", busy}, std::pair{"negative.ldm", negative}}) {
      QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
      if (f.open(QIODevice::WriteOnly))
        f.write(reinterpret_cast<const char*>(memory.data()), kMemorySize);
    }
  }
  std::printf("| Case | Found | Dots right | Uncertain | Corners given: dots right |\n");
  std::printf("|---|---|---|---|---|\n");
  int index = 0;
  std::vector<ReadBackCase> cases = ReadBackCases();
  // The limit cases follow the ordinary ones and share their numbering, which also names the
  // output files.
  for (const ReadBackCase& c : ReadBackLimitCases()) cases.push_back(c);
  for (const ReadBackCase& c : cases) {
    ++index;
    // Both pictures live until main returns, so a reference is enough.
    const MemoryImage& truth = c.negative ? negative : busy;
    const SynthPhoto photo = SynthesizePhoto(truth, c.scene);
    const QString path = temp.filePath(
        QStringLiteral("photo%1.%2")
            .arg(index)
            .arg(c.scene.jpeg_quality ? QStringLiteral("jpg") : QStringLiteral("png")));
    SavePhoto(photo, c.scene, path);
    QElapsedTimer timer;
    // Only the reading that must find the screen itself is timed, not making the photo or the
    // second reading.
    timer.start();
    const PhotoReadOutcome found = ReadScreenPhoto(path);
    const qint64 ms = timer.elapsed();
    // The second reading is told where the screen is. A case that is poor in the first column of
    // dots but good in this one failed at finding the screen, not at reading dots.
    const PhotoReadOutcome given = ReadScreenPhoto(path, photo.window);
    constexpr double kDots = kDotsX * kDotsY;
    // A failed reading counts as 0 %, and its uncertain count is printed as 0, so both numbers
    // need the Found column beside them.
    auto right = [&](const PhotoReadOutcome& o) {
      return o.reading
                 ? 100.0 * (kDots - screen_pictures::DotsDiffering(o.reading->memory, truth)) /
                       kDots
                 : 0.0;
    };
    std::printf("| %s | %s | %.2f %% | %d | %.2f %% |\n", c.name, found.reading ? "yes" : "no",
                right(found), found.reading ? found.reading->uncertain_count : 0, right(given));
    // Times go to stderr so that stdout holds nothing but the Markdown table.
    std::fprintf(stderr, "%s: %lld ms\n", c.name, static_cast<long long>(ms));
    // A case whose screen was not found leaves no pictures. The photo is saved as a JPEG of
    // quality 80 whatever the case uses, so it is for viewing and is not the exact file that was
    // read.
    if (!folder.isEmpty() && found.reading) {
      photo.image.save(QDir(folder).filePath(QStringLiteral("case%1-photo.jpg").arg(index)), "JPG",
                       80);
      DrawReading(truth, *found.reading)
          .save(QDir(folder).filePath(QStringLiteral("case%1-read.png").arg(index)));
    }
  }
  // Poor or failed readings do not change the exit code: the table reports them and judges
  // nothing.
  return 0;
}
