// SPDX-License-Identifier: GPL-3.0-or-later
// The untypeable bytes of the block and their fix.
#include "keys/make_typeable.h"

#include <QCoreApplication>
#include <bitset>

#include "document/edit_scope.h"
#include "document/writable_area.h"
#include "editing/editing.h"
#include "lettering/allowed_bytes.h"
#include "lettering/char_table.h"

// Finds the InputBlock bytes that cannot be typed, replaces them with the nearest allowed values
// and reports what changed. MakeTypeable works on a copy and takes its byte list from
// UntypeableBlockBytes, which passes over the control bytes. MakeDocumentTypeable puts the result
// into the open document. ChangedDotPositions compares the fix with the earlier memory, so a
// caller that wants positions must keep that image from before the edit.
bool IsCtrlByte(int index, const Settings& settings) {
  return index == kCtrlByte || index == kCtrlByte + 1 ||
         (settings.UseThirdCtrlChar && index == kCtrlByte + 2);
}

std::vector<int> UntypeableBlockBytes(const MemoryImage& memory, const Settings& settings) {
  const AllowedBytes allowed = AllowedBytes::For(settings);
  std::vector<int> out;
  for (int i = kInputBlockFirst; i <= kInputBlockLast; ++i) {
    if (!IsCtrlByte(i, settings) && !allowed.Allows(memory[static_cast<size_t>(i)])) {
      out.push_back(i);
    }
  }
  return out;
}

TypeableFix MakeTypeable(const MemoryImage& memory, const Settings& settings) {
  const AllowedBytes allowed = AllowedBytes::For(settings);
  TypeableFix fix;
  fix.memory = memory;
  for (const int i : UntypeableBlockBytes(memory, settings)) {
    const uint8_t old = memory[static_cast<size_t>(i)];
    // The target is what the calculator shows: an untypeable zero byte is matched against the fill
    // character's dots, not against an empty byte.
    const std::optional<uint8_t> value =
        NearestAllowedByte(allowed, allowed.Shown(old), NearestBy::kFewestDots);
    // With no allowed value to take, the byte stays as it was and is not listed as changed.
    if (!value) continue;
    fix.memory[static_cast<size_t>(i)] = *value;
    fix.bytes.push_back(i);
    fix.dots += static_cast<int>(
        std::bitset<8>(static_cast<uint8_t>(allowed.Shown(*value) ^ allowed.Shown(old))).count());
  }
  const int ctrl_count = settings.UseThirdCtrlChar ? 3 : 2;
  const CharTable& table = TheCharTable();
  for (int k = 0; k < ctrl_count; ++k) {
    if (!table.Typeable(settings.CtrlChars[static_cast<size_t>(k)])) fix.ctrl_untypeable = true;
  }
  return fix;
}

TypeableFix MakeDocumentTypeable(Document& doc) {
  // Returns before the EditScope opens, so other modes start no edit.
  if (!IsBlockMode(doc.settings.Mode)) return {doc.ScreenMemory, {}, 0, false};
  EditScope edit(doc);
  TypeableFix fix = MakeTypeable(doc.ScreenMemory, doc.settings);
  // When nothing needs fixing, a running preview stays on and the canvas is not repainted.
  if (!fix.bytes.empty()) {
    // The fix is made on the picture being edited: a preview ends first.
    if (doc.Previewing()) TogglePreview(doc);
    doc.ScreenMemory = fix.memory;
    RepaintCanvas(doc);
  }
  return fix;
}

std::vector<QPoint> ChangedDotPositions(const MemoryImage& before, const TypeableFix& fix,
                                        DrawingMode mode) {
  std::vector<QPoint> out;
  for (const int i : fix.bytes) {
    const uint8_t changed =
        static_cast<uint8_t>(before[static_cast<size_t>(i)] ^ fix.memory[static_cast<size_t>(i)]);
    for (int k = 0; k < 8; ++k) {
      if (!((changed >> (7 - k)) & 1)) continue;
      // k counts from the top bit: a change of 0x20 in byte 2 gives k = 2 and bit 18. X and Y then
      // count from 1.
      const int bit = 8 * i + k;
      int X = bit % kDotsX + 1;
      int Y = bit / kDotsX + 1;
      if (mode == kFrameMode) BlockDotToFrame(X, Y);
      out.emplace_back(X, Y);
    }
  }
  return out;
}

QString TypeableFixNote(const TypeableFix& fix) {
  const int bytes = static_cast<int>(fix.bytes.size());
  // The byte count is used twice, as the plural number for translate and as %1.
  QString note = bytes == 0 ? QCoreApplication::translate("MakeTypeable", "所有字节都可以输入")
                            : QCoreApplication::translate(
                                  "MakeTypeable", "已修正 %1 个字节，改动 %2 个点", nullptr, bytes)
                                  .arg(bytes)
                                  .arg(fix.dots);
  if (fix.ctrl_untypeable)
    note += QCoreApplication::translate("MakeTypeable", "；控制字符无法输入，请在设置中更改");
  return note;
}
