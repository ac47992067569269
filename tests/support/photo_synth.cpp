// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's face is drawn front-on at kFace pixels per dot pitch, then projected
// through a pinhole camera onto the desk, and the photo's faults are added in the order a
// camera makes them: optics (blur), light (gradient, glare), sensor (noise), file (JPEG).
#include "support/photo_synth.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "readback/display_layout.h"

namespace {

namespace dl = display_layout;

constexpr double kFace = 16;  // face pixels per dot pitch
// The face drawn: the window at (0, 0) to (99, 36) pitches, the body around it.
constexpr double kBodyLeft = -12;
constexpr double kBodyTop = -9;
constexpr double kBodyRight = dl::kWindowWidth + 12;
constexpr double kBodyBottom = 80;
constexpr double kPi = 3.14159265358979323846;

const QColor kDesk(150, 124, 98);
const QColor kBody(56, 60, 70);
const QColor kBezel(24, 26, 30);
const QColor kLcd(178, 190, 160);
const QColor kInk(46, 52, 50);

QImage DrawFace(const MemoryImage& memory) {
  // With a window 99 pitches wide the face is (12 + 99 + 12) x 16 = 1968 pixels wide and (9 + 80)
  // x 16 = 1424 high.
  const int w = static_cast<int>((kBodyRight - kBodyLeft) * kFace);
  const int h = static_cast<int>((kBodyBottom - kBodyTop) * kFace);
  QImage face(w, h, QImage::Format_RGB888);
  face.fill(kBody);
  QPainter p(&face);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(kFace, kFace);
  // Set after the scale, so this shift is in pitches: window point (0, 0) lands on face pixel (12
  // x 16, 9 x 16) = (192, 144).
  p.translate(-kBodyLeft, -kBodyTop);
  p.setPen(Qt::NoPen);
  // The bezel around the window, and the keys below it.
  p.setBrush(kBezel);
  p.drawRoundedRect(QRectF(-4, -4, dl::kWindowWidth + 8, dl::kWindowHeight + 8), 2, 2);
  // The last key column ends at 2 + 5 x 16.5 + 12 = 96.5 pitches and the last row at 46 + 22 + 7 =
  // 75, inside the body.
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 6; ++col) {
      p.setBrush(row == 0 && col < 2 ? QColor(190, 192, 198) : QColor(30, 32, 36));
      p.drawRoundedRect(QRectF(2 + col * 16.5, 46 + row * 11, 12, 7), 2, 2);
    }
  }
  // Painted after the bezel, whose middle it covers, so a dark frame 4 pitches wide remains.
  p.setBrush(kLcd);
  p.drawRect(QRectF(0, 0, dl::kWindowWidth, dl::kWindowHeight));
  // Status icons: shapes of the size of the letters shown there.
  p.setBrush(kInk);
  const double icon_top = dl::kIconTop;
  const double icon_h = dl::kIconHeight;
  p.drawRect(QRectF(4, icon_top, 1.6, icon_h));  // "S"
  QPainterPath d_icon;
  d_icon.addEllipse(QRectF(40, icon_top, 1.8, icon_h));
  p.drawPath(d_icon);  // "D"
  for (int i = 0; i < 4; ++i) p.drawRect(QRectF(70 + i * 1.5, icon_top + 0.4, 1.1, icon_h - 0.4));
  p.setRenderHint(QPainter::Antialiasing, false);
  // From here on coordinates are plain face pixels, so the dot loop has to apply the body offset
  // and kFace itself.
  p.resetTransform();
  // The dots, as whole face pixels so each is exactly kDotSize pitches wide.
  const int dot = static_cast<int>(std::lround(dl::kDotSize * kFace));
  for (int Y = 1; Y <= kDotsY; ++Y) {
    for (int X = 1; X <= kDotsX; ++X) {
      if (!GetBit(memory, DotBit(X, Y))) continue;
      // X and Y count from 1, so taking off 0.5 gives the middle of a dot's cell: dot 1 is centred
      // half a pitch inside the grid's edge.
      const double cx = (dl::kGridLeft + X - 0.5 - kBodyLeft) * kFace;
      const double cy = (dl::kGridTop + Y - 0.5 - kBodyTop) * kFace;
      p.fillRect(static_cast<int>(std::lround(cx - dot / 2.0)),
                 static_cast<int>(std::lround(cy - dot / 2.0)), dot, dot, kInk);
    }
  }
  return face;
}

// The camera: window coordinates in pitches to photo pixels (pixel centres at integers).
struct Camera {
  cv::Matx33d turn;
  double focal = 0;
  double distance = 0;
  double cx = 0;
  double cy = 0;

  // Measuring from the window's centre makes the turns pivot on it and puts it at (cx, cy)
  // whatever the angles. Dividing by the depth z shrinks the side that is further away; z has to
  // stay positive for the result to mean anything.
  cv::Point2d Project(double x, double y) const {
    const cv::Vec3d p = turn * cv::Vec3d(x - dl::kWindowWidth / 2, y - dl::kWindowHeight / 2, 0);
    const double z = p[2] + distance;
    return {cx + focal * p[0] / z, cy + focal * p[1] / z};
  }
};

Camera MakeCamera(const PhotoScene& s) {
  auto rad = [](double deg) { return deg * kPi / 180; };
  const double a = rad(s.tilt_x), b = rad(s.tilt_y), c = rad(s.rotation);
  const cv::Matx33d rx(1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a));
  const cv::Matx33d ry(std::cos(b), 0, std::sin(b), 0, 1, 0, -std::sin(b), 0, std::cos(b));
  const cv::Matx33d rz(std::cos(c), -std::sin(c), 0, std::sin(c), std::cos(c), 0, 0, 0, 1);
  Camera cam;
  // The rightmost matrix acts first: tilts, then the rotation, which therefore stays a turn in the
  // picture's plane. With y pointing down, a positive tilt_x moves the window's lower half away
  // and a positive tilt_y brings its right half nearer.
  cam.turn = rz * ry * rx;
  cam.focal = 0.8 * s.width;
  // Chosen so that front-on the window spans coverage * width pixels. With the default scene: 1280
  // x 99 / 800 = 158.4 pitches.
  cam.distance = cam.focal * dl::kWindowWidth / (s.coverage * s.width);
  // Pixel centres run from 0 to width - 1, so the middle of a 1600 pixel photo is 799.5, not 800.
  cam.cx = s.width / 2.0 - 0.5 + s.shift.x() * s.width;
  cam.cy = s.height / 2.0 - 0.5 + s.shift.y() * s.height;
  return cam;
}

}  // namespace

SynthPhoto SynthesizePhoto(const MemoryImage& memory, const PhotoScene& scene) {
  const QImage face_image = DrawFace(memory);
  // Wraps the picture's pixels without copying, so face_image must outlive this matrix. The stride
  // is passed because QImage pads its rows to whole 4-byte words.
  cv::Mat face(face_image.height(), face_image.width(), CV_8UC3,
               const_cast<uchar*>(face_image.constBits()),
               static_cast<size_t>(face_image.bytesPerLine()));
  const Camera cam = MakeCamera(scene);
  // Face pixel centres to window pitches, and through the camera to the photo.
  auto face_point = [](double px, double py) {
    return cv::Point2d((px + 0.5) / kFace + kBodyLeft, (py + 0.5) / kFace + kBodyTop);
  };
  std::vector<cv::Point2f> from, to;
  for (const auto& [px, py] :
       {std::pair{0.0, 0.0}, std::pair{face.cols - 1.0, 0.0},
        std::pair{face.cols - 1.0, face.rows - 1.0}, std::pair{0.0, face.rows - 1.0}}) {
    const cv::Point2d w = face_point(px, py);
    from.emplace_back(static_cast<float>(px), static_cast<float>(py));
    to.emplace_back(cv::Point2f(cam.Project(w.x, w.y)));
  }
  // The face is flat, so its view through the camera is exactly a homography, and four corner
  // pairs in matching order determine it.
  const cv::Mat homography = cv::getPerspectiveTransform(from, to);
  // Drawn finer than the photo: smoothed first so that the projection does not alias.
  const double photo_pitch = scene.coverage * scene.width / dl::kWindowWidth;
  cv::Mat source = face;
  // In the default scene a pitch is 800 / 99 = 8.08 photo pixels, giving a sigma of 0.45 x 16 /
  // 8.08 = 0.89 face pixels. The blur works in place, as source shares the pixels of face.
  if (photo_pitch < kFace) {
    cv::GaussianBlur(face, source, cv::Size(0, 0), 0.45 * kFace / photo_pitch);
  }
  cv::Mat photo(scene.height, scene.width, CV_8UC3,
                cv::Scalar(kDesk.red(), kDesk.green(), kDesk.blue()));
  // The transparent border leaves photo pixels that fall outside the face untouched, which keeps
  // the desk colour there.
  cv::warpPerspective(source, photo, homography, photo.size(), cv::INTER_LINEAR,
                      cv::BORDER_TRANSPARENT);
  cv::Mat light;
  // Floats from here to the end, so that blur, light and noise add up without rounding or clipping
  // in between.
  photo.convertTo(light, CV_32FC3);
  if (scene.blur_gaps > 0) {
    const double gap = (1 - dl::kDotSize) * photo_pitch;
    cv::GaussianBlur(light, light, cv::Size(0, 0), scene.blur_gaps * gap);
  }
  SynthPhoto out;
  std::vector<cv::Point2d> corners;
  for (const auto& [x, y] :
       {std::pair{0.0, 0.0}, std::pair{dl::kWindowWidth, 0.0},
        std::pair{dl::kWindowWidth, dl::kWindowHeight}, std::pair{0.0, dl::kWindowHeight}}) {
    corners.push_back(cam.Project(x, y));
  }
  // Taken from the same camera as the pixels, clockwise in the face from the top left, so tests
  // have the true corners.
  for (int k = 0; k < 4; ++k) out.window[k] = QPointF(corners[k].x, corners[k].y);
  if (scene.gradient != 1 || scene.glare > 0) {
    const double angle = scene.gradient_angle * kPi / 180;
    const cv::Point2d dir(std::cos(angle), std::sin(angle));
    double lo = 1e300, hi = -1e300;
    // Projects the corners on the light's direction, so that s below is 0 at the brightest corner
    // and 1 at the darkest.
    for (const cv::Point2d& c : corners) {
      lo = std::min(lo, c.dot(dir));
      hi = std::max(hi, c.dot(dir));
    }
    const cv::Point2d glare =
        cam.Project(scene.glare_at.x() * dl::kWindowWidth, scene.glare_at.y() * dl::kWindowHeight);
    // The spot is round in the photo even when the window is tilted; its size follows the
    // projected top edge.
    const double glare_sigma = scene.glare_radius * cv::norm(corners[1] - corners[0]);
    for (int y = 0; y < light.rows; ++y) {
      auto* row = light.ptr<cv::Vec3f>(y);
      for (int x = 0; x < light.cols; ++x) {
        const double s = (cv::Point2d(x, y).dot(dir) - lo) / std::max(1e-9, hi - lo);
        // With gradient 2 the gain is 1 at s = 0 and 0.5 at s = 1. The clamp matters outside the
        // window, where s leaves 0 to 1: it holds from s = -0.4 and from s = 1.4.
        const double gain = std::clamp(1 - (1 - 1 / scene.gradient) * s, 0.3, 1.2);
        const double r2 = (x - glare.x) * (x - glare.x) + (y - glare.y) * (y - glare.y);
        const double add = scene.glare * std::exp(-r2 / (2 * glare_sigma * glare_sigma));
        // Glare is added after the gain, so the dark side does not dim it.
        row[x] = row[x] * static_cast<float>(gain) + cv::Vec3f::all(static_cast<float>(add));
      }
    }
  }
  if (scene.noise > 0) {
    cv::Mat noise(light.size(), CV_32FC3);
    // The seed fixes the noise, so a scene gives the same photo on each run. Added after the blur,
    // the grain stays sharp.
    cv::RNG rng(scene.seed);
    rng.fill(noise, cv::RNG::NORMAL, 0.0, scene.noise);
    light += noise;
  }
  out.image = QImage(scene.width, scene.height, QImage::Format_RGB888);
  cv::Mat target(scene.height, scene.width, CV_8UC3, out.image.bits(),
                 static_cast<size_t>(out.image.bytesPerLine()));
  // Size and type match target, so this writes straight into out.image's buffer, rounding and
  // limiting values to 0 to 255.
  light.convertTo(target, CV_8UC3);
  return out;
}

bool SavePhoto(const SynthPhoto& photo, const PhotoScene& scene, const QString& path) {
  // Compression faults exist only in the file; photo.image keeps the pixels from before.
  if (scene.jpeg_quality > 0) return photo.image.save(path, "JPG", scene.jpeg_quality);
  return photo.image.save(path, "PNG");
}
