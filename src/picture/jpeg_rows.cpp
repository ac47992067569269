// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG read scan line by scan line with libjpeg, with Qt's reader's settings so that the
// pixels are the same. Reading stops after the last needed line; the fit modes let the
// decoder reduce by 2, 4 or 8 itself. A progressive picture keeps all its coefficients in
// memory whatever is read, so its size is checked against the limit first. A warning of
// missing or corrupt data makes the picture damaged.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <vector>

#include "picture/picture_rows.h"

namespace {

constexpr size_t kChunk = 64 * 1024;

struct Source {
  jpeg_source_mgr mgr;
  QFile* file;
  JOCTET* buffer;
};

void InitSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<Source*>(cinfo->src);
  const qint64 n = src->file->read(reinterpret_cast<char*>(src->buffer), kChunk);
  if (n <= 0) {
    // A file cut short is an error here, not grey rows as libjpeg would make up.
    ERREXIT(cinfo, JERR_INPUT_EOF);
  }
  src->mgr.next_input_byte = src->buffer;
  src->mgr.bytes_in_buffer = static_cast<size_t>(n);
  return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count) {
  auto* src = reinterpret_cast<Source*>(cinfo->src);
  while (count > 0) {
    if (src->mgr.bytes_in_buffer == 0) FillInput(cinfo);
    const size_t step = std::min(static_cast<size_t>(count), src->mgr.bytes_in_buffer);
    src->mgr.next_input_byte += step;
    src->mgr.bytes_in_buffer -= step;
    count -= static_cast<long>(step);
  }
}

void TermSource(j_decompress_ptr) {}

struct ErrorManager {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  bool out_of_memory = false;
  bool data_missing = false;  // a warning that rows were made up for lost or corrupt data
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  err->out_of_memory = cinfo->err->msg_code == JERR_OUT_OF_MEMORY;
  longjmp(err->jump, 1);
}

void OutputMessage(j_common_ptr) {}

// libjpeg goes on after a warning; those that say data was missing or corrupt mean rows
// made up of nothing, so the picture counts as damaged. The others (extra bytes between
// markers, an unknown JFIF version, a bad colour profile) change no pixel.
void EmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      reinterpret_cast<ErrorManager*>(cinfo->err)->data_missing = true;
      break;
    default:
      break;
  }
  ++cinfo->err->num_warnings;
}

// The coefficients of the whole picture, which a progressive picture keeps while decoding.
qint64 CoefficientBytes(const jpeg_decompress_struct& cinfo) {
  qint64 bytes = 0;
  for (int i = 0; i < cinfo.num_components; ++i) {
    const jpeg_component_info& c = cinfo.comp_info[i];
    const qint64 w =
        (qint64{c.width_in_blocks} + c.h_samp_factor - 1) / c.h_samp_factor * c.h_samp_factor;
    const qint64 h =
        (qint64{c.height_in_blocks} + c.v_samp_factor - 1) / c.v_samp_factor * c.v_samp_factor;
    bytes += w * h * static_cast<qint64>(sizeof(JBLOCK));
  }
  return bytes;
}

// libjpeg's progress hook, which also runs while a progressive picture's scans are read in
// before the first row: a stop asked for then ends the decode there.
struct Progress {
  jpeg_progress_mgr mgr;
  const DecodeLimits* limits = nullptr;
  ErrorManager* err = nullptr;
  bool cancelled = false;
};

void ProgressMonitor(j_common_ptr cinfo) {
  auto* p = reinterpret_cast<Progress*>(cinfo->progress);
  const jpeg_progress_mgr& m = p->mgr;
  const double passes = std::max(1, m.total_passes);
  const double pass = m.pass_limit > 0 ? static_cast<double>(m.pass_counter) / m.pass_limit : 0;
  if (picture_rows::Cancelled(*p->limits, (m.completed_passes + pass) / passes)) {
    p->cancelled = true;
    longjmp(p->err->jump, 1);
  }
}

struct Job {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  Progress progress;
  Source src;
  RowSink* sink;
  const DecodeLimits* limits;
  std::vector<JOCTET>* buffer;
  std::vector<JSAMPLE>* line;
  std::vector<QRgb>* row;
  DecodeOutcome outcome;
};

// Everything that calls libjpeg; holds no objects with destructors, so a longjmp out of
// libjpeg leaves nothing behind.
void Run(Job* job) {
  jpeg_decompress_struct& cinfo = job->cinfo;
  if (setjmp(job->err.jump)) {
    job->outcome.status = job->progress.cancelled  ? DecodeStatus::kCancelled
                          : job->err.out_of_memory ? DecodeStatus::kTooLarge
                                                   : DecodeStatus::kUnreadable;
    return;
  }
  jpeg_read_header(&cinfo, TRUE);
  job->outcome.width = static_cast<int>(cinfo.image_width);
  job->outcome.height = static_cast<int>(cinfo.image_height);
  if (cinfo.image_width == 0 || cinfo.image_height == 0) return;
  if (picture_rows::TooManyPixels(*job->limits, cinfo.image_width, cinfo.image_height) ||
      (cinfo.progressive_mode && CoefficientBytes(cinfo) > job->limits->memory_bytes)) {
    job->outcome.status = DecodeStatus::kTooLarge;
    return;
  }
  cinfo.mem->max_memory_to_use = static_cast<long>(job->limits->memory_bytes);
  switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
      cinfo.out_color_space = JCS_GRAYSCALE;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      cinfo.out_color_space = JCS_CMYK;
      break;
    default:
      cinfo.out_color_space = JCS_RGB;
      break;
  }
  QRect needed = job->sink->Begin(job->outcome.width, job->outcome.height);
  const int denom = job->sink->ReductionAllowed(job->outcome.width, job->outcome.height);
  if (denom > 1) {
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(denom);
  }
  jpeg_calc_output_dimensions(&cinfo);
  if (denom > 1) {
    needed = job->sink->Reduced(static_cast<int>(cinfo.output_width),
                                static_cast<int>(cinfo.output_height));
  }
  if (job->limits->progress) {
    job->progress.mgr.progress_monitor = ProgressMonitor;
    job->progress.limits = job->limits;
    job->progress.err = &job->err;
    cinfo.progress = &job->progress.mgr;
  }
  jpeg_start_decompress(&cinfo);
  const int width = static_cast<int>(cinfo.output_width);
  const int components = cinfo.output_components;
  job->line->resize(static_cast<size_t>(width) * static_cast<size_t>(components));
  job->row->resize(static_cast<size_t>(width));
  JSAMPROW rows[1] = {job->line->data()};
  const int last = std::min(needed.bottom(), static_cast<int>(cinfo.output_height) - 1);
  while (static_cast<int>(cinfo.output_scanline) <= last) {
    const int y = static_cast<int>(cinfo.output_scanline);
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) return;
    if (y < needed.top()) continue;
    const JSAMPLE* in = job->line->data();
    QRgb* out = job->row->data();
    for (int x = 0; x < width; ++x, in += components) {
      if (components == 1) {
        out[x] = qRgb(in[0], in[0], in[0]);
      } else if (components == 3) {
        out[x] = qRgb(in[0], in[1], in[2]);
      } else {
        // Adobe's inverted CMYK, as Qt's reader takes it.
        const int k = in[3];
        out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
      }
    }
    if (job->err.data_missing) return;
    job->sink->Row(y, out, 0, 0, 1);
    if ((y & 63) == 63 && picture_rows::Cancelled(*job->limits, double(y) / (last + 1))) {
      job->outcome.status = DecodeStatus::kCancelled;
      return;
    }
  }
  if (!job->err.data_missing) job->outcome.status = DecodeStatus::kOk;
}

}  // namespace

namespace picture_rows {

DecodeOutcome DecodeJpegRows(QFile& file, RowSink& sink, const DecodeLimits& limits) {
  std::vector<JOCTET> buffer(kChunk);
  std::vector<JSAMPLE> line;
  std::vector<QRgb> row;
  Job job{};
  job.sink = &sink;
  job.limits = &limits;
  job.buffer = &buffer;
  job.line = &line;
  job.row = &row;
  job.cinfo.err = jpeg_std_error(&job.err.mgr);
  job.err.mgr.error_exit = ErrorExit;
  job.err.mgr.output_message = OutputMessage;
  job.err.mgr.emit_message = EmitMessage;
  if (setjmp(job.err.jump)) {
    jpeg_destroy_decompress(&job.cinfo);
    return job.outcome;
  }
  jpeg_create_decompress(&job.cinfo);
  job.src.mgr.init_source = InitSource;
  job.src.mgr.fill_input_buffer = FillInput;
  job.src.mgr.skip_input_data = SkipInput;
  job.src.mgr.resync_to_restart = jpeg_resync_to_restart;
  job.src.mgr.term_source = TermSource;
  job.src.mgr.bytes_in_buffer = 0;
  job.src.mgr.next_input_byte = nullptr;
  job.src.file = &file;
  job.src.buffer = buffer.data();
  job.cinfo.src = &job.src.mgr;
  Run(&job);
  jpeg_destroy_decompress(&job.cinfo);
  return job.outcome;
}

}  // namespace picture_rows
