// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: opening a screen-memory file in any drawing mode, then generating the key
// list, previewing and exporting nothing. The first byte also picks the mode button.
#include "editing/modes.h"
#include "files/memory_file.h"
#include "fuzz_input.h"
#include "keys/key_generator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEditor editor;
  if (size > 0) SelectModeButton(editor.doc, data[0] & 3);
  const QString path = InputFile(data, size, "input.ldm");
  if (OpenMemoryFileAt(editor.doc, path)) {
    GenerateKeys(editor.doc);  // in mode 4 the lettering list, else preview and list
    GenerateKeys(editor.doc);
  }
  return 0;
}
